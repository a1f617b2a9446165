#!/usr/bin/env bash
# Runs the Windows test host under Wine, in a Wine prefix of its own inside
# the build tree, with no window, no network installers and no debug output.
#
#   wine_run.sh prepare PREFIX FIXTURES DUMP_FIXTURES
#                                         make the prefix (once) and write the
#                                         fixture movies (DUMP_FIXTURES --host)
#                                         and their expectations
#   wine_run.sh run PREFIX EXE ARGS...    run EXE; absolute paths among ARGS
#                                         are handed over as Z: paths; its
#                                         standard input is /dev/null, or
#                                         this one's with AVIMEMO_WINE_STDIN=1
#   wine_run.sh finish PREFIX             stop the prefix's Wine server
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

die() { echo "wine_run: $*" >&2; exit 2; }

wine_env() {
  local prefix=$1
  mkdir -p "$prefix"
  export WINEPREFIX
  WINEPREFIX=$(cd "$prefix" && pwd)
  # A 32-bit prefix is all the 32-bit hosts need, and boots faster than a
  # WoW64 one; the 64-bit hosts run in a win64 prefix of their own.
  export WINEARCH=${AVIMEMO_WINEARCH:-win32}
  export WINEDEBUG=-all
  # Wine writes Unix file names in the locale's character set, and the
  # tests' names (Japanese, outside any ANSI code page) need UTF-8: a machine
  # that starts the suite in the C locale gets the one every system has.
  if [[ $(locale charmap 2>/dev/null) != UTF-8 ]]; then
    export LC_ALL=C.UTF-8
  fi
  # No .NET or HTML engine: their installers would ask over the network.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  unset DISPLAY WAYLAND_DISPLAY
  command -v wine >/dev/null || die "wine is not installed (scripts/setup.sh installs it)"
}

now_ms() { date +%s%3N; }

prepare() {
  local prefix=$1 fixtures=$2 dump_fixtures=$3 start end
  wine_env "$prefix"
  [[ -x $dump_fixtures ]] ||
    die "no dump_fixtures at '$dump_fixtures' (the native tree builds it with its tests)"
  python3 "$here/make_fixtures.py" "$dump_fixtures" "$fixtures"
  if [[ -f $WINEPREFIX/.avimemo-ready ]]; then
    echo "wine prefix $WINEPREFIX is ready"
    return 0
  fi
  # A prefix left half made by an interrupted run is made anew; a directory
  # that holds anything else is left alone.
  if [[ -n $(ls -A "$WINEPREFIX") ]]; then
    [[ -d $WINEPREFIX/drive_c || -f $WINEPREFIX/system.reg ]] ||
      die "$WINEPREFIX is not empty and is no wine prefix; not touching it"
    find "$WINEPREFIX" -mindepth 1 -delete
  fi
  start=$(now_ms)
  local log=$WINEPREFIX/avimemo-wineboot.log
  wineboot --init </dev/null >"$log" 2>&1 || { cat "$log" >&2; die "wineboot --init failed"; }
  # The registry reaches the disk when the server ends.
  wineserver --wait
  end=$(now_ms)
  [[ -f $WINEPREFIX/system.reg ]] || die "wineboot left no registry in $WINEPREFIX"
  touch "$WINEPREFIX/.avimemo-ready"
  echo "wine prefix $WINEPREFIX made in $(( (end - start) / 1000 )).$(( (end - start) % 1000 / 100 )) s"
}

run() {
  local prefix=$1 exe=$2 arg start end code=0
  shift 2
  wine_env "$prefix"
  [[ -f $WINEPREFIX/.avimemo-ready ]] || die "no wine prefix at $WINEPREFIX (run 'prepare' first)"
  [[ -f $exe ]] || die "no such program: $exe"
  local args=()
  for arg in "$@"; do
    if [[ $arg == /* ]]; then args+=("Z:$arg"); else args+=("$arg"); fi
  done
  start=$(now_ms)
  # Standard input is /dev/null, but for a run that pipes a movie in
  # (AVIMEMO_WINE_STDIN=1).
  if [[ ${AVIMEMO_WINE_STDIN:-0} == 1 ]]; then
    wine "$exe" "${args[@]}" || code=$?
  else
    wine "$exe" "${args[@]}" </dev/null || code=$?
  fi
  end=$(now_ms)
  echo "($(basename "$exe") ran $((end - start)) ms under wine, exit code $code)"
  return "$code"
}

finish() {
  wine_env "$1"
  wineserver --kill 2>/dev/null || true
}

case "${1:-}" in
  prepare) [[ $# -eq 4 ]] || die "usage: $0 prepare PREFIX FIXTURES DUMP_FIXTURES"; prepare "$2" "$3" "$4" ;;
  run) [[ $# -ge 3 ]] || die "usage: $0 run PREFIX EXE ARGS..."; shift; run "$@" ;;
  finish) [[ $# -eq 2 ]] || die "usage: $0 finish PREFIX"; finish "$2" ;;
  *) die "usage: $0 prepare PREFIX FIXTURES DUMP_FIXTURES | run PREFIX EXE ARGS... | finish PREFIX" ;;
esac
