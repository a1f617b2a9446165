#!/usr/bin/env bash
# The dynamic symbol table of libavimemo_read.so: it defines the functions
# of LIST (tests/abi/exports.txt, "ordinal name" per line) and nothing
# else, and its SONAME is libavimemo_read.so.MAJOR.
#
#   so_exports.sh LIBRARY LIST MAJOR
set -euo pipefail

[[ $# -eq 3 ]] || { echo "usage: $0 LIBRARY LIST MAJOR" >&2; exit 2; }
library=$1 list=$2 major=$3
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# Defined dynamic symbols, but the version nodes a linker may add.
actual=$(nm -D --defined-only "$library" | awk '$2 != "A" { print $3 }' | LC_ALL=C sort)
expected=$(grep -v '^[[:space:]]*\(#\|$\)' "$list" | awk '{ print $2 }' | LC_ALL=C sort)
[[ -n $expected ]] || { echo "so_exports: $list lists nothing" >&2; exit 2; }
if [[ $actual == "$expected" ]]; then
  echo "ok   $(basename "$library") defines exactly: $(tr '\n' ' ' <<<"$actual")"
else
  fail "the library's defined symbols differ from $(basename "$list") (< library, > list):"
  diff <(echo "$actual") <(echo "$expected") | grep '^[<>]' | head -n 40 | sed 's/^/     /' || true
fi
for name in $expected; do
  type=$(nm -D --defined-only "$library" | awk -v n="$name" '$3 == n { print $2 }')
  [[ $type == T ]] || fail "$name is no function in the text section (type '$type')"
done

soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[[ $soname == "libavimemo_read.so.$major" ]] && echo "ok   its SONAME is $soname" ||
  fail "its SONAME is '$soname', not libavimemo_read.so.$major"

if ((failures > 0)); then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "2 passed, 0 failed"
