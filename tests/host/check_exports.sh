#!/usr/bin/env bash
# Checks the export and import tables of the built avimemo.dll, as
# i686-w64-mingw32-objdump -p shows them.
#
#   check_exports.sh exports DLL DEF LIST
#     The DLL exports exactly the names and ordinals of the .def file: plain
#     names (no @N, no leading underscore), no export without a name, nothing
#     more.  LIST (tests/host/exports.txt, "ordinal name" per line) is the
#     record of what has been published: it must be the start of the DLL's
#     list, entry for entry, and cover all of it.  An export is added by
#     appending it to both; a change of an existing line is a break of every
#     host built against the old DLL.
#
#   check_exports.sh imports DLL [LIST]
#     The DLL imports from system DLLs only: no runtime DLL of the compiler
#     (libgcc_s, libstdc++, libwinpthread) that a host would have to ship.
#     With LIST (tests/host/imports.txt, "dll function" per line), every
#     function it imports must be listed there: the functions the oldest
#     supported Windows has.
#
# OBJDUMP in the environment names the objdump to use.
set -euo pipefail

objdump=${OBJDUMP:-i686-w64-mingw32-objdump}

die() { echo "check_exports: $*" >&2; exit 2; }
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

dump() {
  [[ -f $1 ]] || die "no such file: $1"
  "$objdump" -p "$1" || die "$objdump -p $1 failed"
}

# "ordinal name" per line, in ordinal order, from the objdump of a DLL.
# Entries of the address table that no name points at come out as
# "ordinal -"; forwarded entries as "ordinal name>target".
exports_of() {
  awk '
    /^Export Address Table -- Ordinal Base/ { base = $NF + 0; section = "eat"; next }
    /^\[Ordinal\/Name Pointer\] Table/ { section = "names"; next }
    /^$/ { section = "" }
    section == "eat" && /^\t\[ *[0-9]+\]/ {
      line = $0; sub(/^\t\[ */, "", line); idx = line + 0
      if ($0 ~ /Forwarder RVA/) forward[idx] = $NF
      if ($0 !~ /Export RVA/ && $0 !~ /Forwarder RVA/) next
      rva = $0; sub(/.*\] +/, "", rva); sub(/ .*/, "", rva)
      if (rva != "0" && rva != "00000000") used[idx] = 1
      next
    }
    section == "names" && /^\t\[ *[0-9]+\]/ {
      line = $0; sub(/^\t\[ */, "", line); idx = line + 0
      name = $0; sub(/^\t\[ *[0-9]+\] */, "", name)
      if (idx in named) named[idx] = named[idx] "," name; else named[idx] = name
      next
    }
    END {
      for (i in used) all[i] = 1
      for (i in named) all[i] = 1
      n = 0
      for (i in all) keys[n++] = i + 0
      for (a = 1; a < n; a++) for (b = a; b > 0 && keys[b - 1] > keys[b]; b--) {
        t = keys[b]; keys[b] = keys[b - 1]; keys[b - 1] = t
      }
      for (k = 0; k < n; k++) {
        i = keys[k]
        name = (i in named) ? named[i] : "-"
        if (i in forward) name = name ">" forward[i]
        if (!(i in used)) name = name "(no address)"
        print base + i, name
      }
    }'
}

# "ordinal name" per line, in ordinal order, from the EXPORTS of a .def file.
exports_of_def() {
  awk '
    { sub(/;.*/, "") }
    /^[ \t]*EXPORTS/ { in_exports = 1; next }
    /^[ \t]*(LIBRARY|NAME|DESCRIPTION|VERSION|HEAPSIZE|STACKSIZE|SECTIONS)([ \t]|$)/ { in_exports = 0 }
    in_exports && NF > 0 {
      name = $1; ord = ""
      for (f = 2; f <= NF; f++) if ($f ~ /^@[0-9]+$/) ord = substr($f, 2)
      if (ord == "") { print "?", name; next }
      print ord, name
    }' "$1" | sort -n -k1,1
}

list_of() { grep -v '^[[:space:]]*\(#\|$\)' "$1" | awk '{ print $1, $2 }'; }

check_exports() {
  local dll=$1 def=$2 list=$3 actual expected recorded
  [[ -f $def ]] || die "no such file: $def"
  [[ -f $list ]] || die "no such file: $list"
  actual=$(dump "$dll" | exports_of)
  expected=$(exports_of_def "$def")
  recorded=$(list_of "$list")

  [[ -n $expected ]] || die "$def lists no exports"
  if grep -q '^? ' <<<"$expected"; then
    fail "$def has exports without an ordinal:"; grep '^? ' <<<"$expected" | sed 's/^/     /'
  fi

  if [[ $actual != "$expected" ]]; then
    fail "the DLL's exports differ from $def (< DLL, > .def):"
    diff <(echo "$actual") <(echo "$expected") | grep '^[<>]' | sed 's/^/     /' || true
  fi
  if grep -qE '^[0-9]+ (_|[^ ]*@)' <<<"$actual"; then
    fail "decorated names in the export table:"
    grep -E '^[0-9]+ (_|[^ ]*@)' <<<"$actual" | sed 's/^/     /'
  fi

  # The published list must be where it was: the same lines, at the start.
  local n_rec n_act head
  n_rec=$(grep -c . <<<"$recorded" || true)
  n_act=$(grep -c . <<<"$actual" || true)
  head=$(head -n "$n_rec" <<<"$actual")
  if [[ $head != "$recorded" ]]; then
    fail "exports published in $list changed (< DLL, > published):"
    diff <(echo "$head") <(echo "$recorded") | grep '^[<>]' | sed 's/^/     /' || true
  elif ((n_act > n_rec)); then
    fail "exports not yet in $list (append them there):"
    tail -n "+$((n_rec + 1))" <<<"$actual" | sed 's/^/     /'
  fi

  if ((failures == 0)); then
    echo "ok   $(basename "$dll") exports $n_act functions by plain name and ordinal, as $(basename "$def") and $(basename "$list") say:"
    sed 's/^/     /' <<<"$actual"
  fi
}

# Windows system DLLs; the lower-case name is compared.
allowed_import() {
  case "${1,,}" in
    kernel32.dll | msvcrt.dll | ntdll.dll | advapi32.dll | user32.dll | ucrtbase.dll | \
      api-ms-win-*.dll) return 0 ;;
    *) return 1 ;;
  esac
}

# "dll function" per line (the DLL in lower case) of the import table.
imported_functions() {
  awk '/DLL Name:/ { dll = tolower($3); next }
       /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ && dll != "" { print dll, $3 }
       /^$/ { dll = "" }'
}

check_imports() {
  local dll=$1 list=${2:-} imports name
  imports=$(dump "$dll" | sed -n 's/^[[:space:]]*DLL Name: //p')
  [[ -n $imports ]] || fail "$(basename "$dll") shows no import table"
  while read -r name; do
    [[ -z $name ]] && continue
    allowed_import "$name" || fail "$(basename "$dll") imports $name, which is no system DLL"
  done <<<"$imports"
  if ((failures == 0)); then
    echo "ok   $(basename "$dll") imports system DLLs only: $(tr '\n' ' ' <<<"$imports")"
  fi
  if [[ -n $list ]]; then
    [[ -f $list ]] || die "no such file: $list"
    local functions unlisted
    functions=$(dump "$dll" | imported_functions | sort -u)
    [[ -n $functions ]] || fail "$(basename "$dll") shows no imported function"
    unlisted=$(comm -23 <(echo "$functions") \
                        <(grep -v '^[[:space:]]*\(#\|$\)' "$list" | awk '{ print tolower($1), $2 }' | sort -u))
    if [[ -n $unlisted ]]; then
      fail "$(basename "$dll") imports functions not in $(basename "$list"):"
      sed 's/^/     /' <<<"$unlisted"
    else
      echo "ok   all $(grep -c . <<<"$functions") functions it imports are in $(basename "$list")"
    fi
  fi
}

case "${1:-}" in
  exports) [[ $# -eq 4 ]] || die "usage: $0 exports DLL DEF LIST"; check_exports "$2" "$3" "$4" ;;
  imports) [[ $# -eq 2 || $# -eq 3 ]] || die "usage: $0 imports DLL [LIST]"; check_imports "$2" "${3:-}" ;;
  *) die "usage: $0 exports DLL DEF LIST | imports DLL [LIST]" ;;
esac

if ((failures > 0)); then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "1 passed, 0 failed"
