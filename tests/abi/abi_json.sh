#!/usr/bin/env bash
# avimemo_read against the tool: every committed movie, the built fixture
# sets, names of every kind and paths that name no movie are read by the
# tool (`avimemo --jsonl -@ LIST`) and by read_check.c through both
# functions, which must write the tool's lines byte for byte.
#
#   abi_json.sh native TOOL READ_CHECK DUMP_FIXTURES SOURCE WORK
#     natively, against libavimemo_read.so; also the call without memory
#   abi_json.sh wine TOOL_EXE READ_CHECK_EXE DUMP_FIXTURES SOURCE WORK PREFIX
#     avimemo.exe and read_check.exe (with avimemo_read.dll beside it) under
#     Wine in PREFIX (AVIMEMO_WINEARCH: win32 or win64), the paths as Z:
#     paths; one is longer than MAX_PATH
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
die() { echo "abi_json: $*" >&2; exit 2; }
[[ $# -ge 6 ]] || die "usage: $0 native|wine TOOL READ_CHECK DUMP_FIXTURES SOURCE WORK [PREFIX]"
kind=$1 tool=$2 check=$3 dump_fixtures=$4 source=$5 work=$6 prefix=${7:-}
[[ $kind == native || $kind == wine ]] || die "unknown kind '$kind'"
[[ $kind == native || -n $prefix ]] || die "wine needs PREFIX"

rm -rf "$work"
mkdir -p "$work/movies"
work=$(cd "$work" && pwd)
movies=$work/movies

# The built sets, each in a folder of its own.
"$dump_fixtures" "$movies/catalogue"
for set in tool host facts sparse catalogue; do
  "$dump_fixtures" "--$set" "$movies/$set"
done

# Names and paths the sets lack: a name outside the Basic Multilingual Plane
# (a surrogate pair in UTF-16) and one in Japanese with blanks; a path of
# more than 300 characters; a file that is no movie.
extra=$movies/extra
mkdir -p "$extra"
cp "$source/samples/sample.avi" "$extra/𠮷野家 サンプル.avi"
cp "$source/samples/sample.avi" "$extra/Überprüfung ° 1.avi"
deep=$extra
for part in folder-one-of-a-deep-tree folder-two-of-a-deep-tree folder-three-of-a-deep-tree \
            folder-four-of-a-deep-tree folder-five-of-a-deep-tree folder-six-of-a-deep-tree \
            folder-seven-of-a-deep-tree folder-eight-of-a-deep-tree folder-nine-of-a-deep-tree; do
  deep=$deep/$part
done
mkdir -p "$deep"
cp "$source/samples/sample.avi" "$deep/a movie whose path is longer than MAX_PATH.avi"
printf 'not a movie at all\n' >"$extra/notes.txt"
printf 'RIFF' >"$extra/four_bytes.avi"
if [[ $kind == native ]]; then
  # Characters JSON escapes, which Windows names cannot hold.
  cp "$source/samples/sample.avi" "$extra/quote\"back\\slash	tab.avi"
fi

{
  find "$source/samples" "$source/tests/fixtures" -type f -name '*.avi'
  [[ -d $source/fuzz/regress ]] && find "$source/fuzz/regress" -type f
  # All but the sparse memo of 4 GiB, whose every read walks it for
  # seconds: sparse_memo_1mib takes the same way.
  find "$movies" -type f ! -name sparse_memo_largest.avi
} | LC_ALL=C sort >"$work/paths.txt"
echo "$source/no-such-directory/no-such-movie.avi" >>"$work/paths.txt"
long=$(awk '{ if (length($0) > n) n = length($0) } END { print n }' "$work/paths.txt")
echo "$(wc -l <"$work/paths.txt") paths, the longest $long bytes"

if [[ $kind == native ]]; then
  cp "$work/paths.txt" "$work/list.txt"
  "$tool" --jsonl -q -@ "$work/list.txt" >"$work/expected.txt" 2>"$work/tool.err" || true
  "$check" -m "$work/list.txt" "$work/expected.txt"
else
  # Z:\work\... as a Windows program names the same files.
  sed 's|/|\\|g; s|^|Z:|' "$work/paths.txt" >"$work/list.txt"
  # wine_run.sh adds a note of its own after the program's output.
  bash "$here/../host/wine_run.sh" run "$prefix" "$tool" --jsonl -q -@ "$work/list.txt" \
    >"$work/tool.txt" 2>"$work/tool.err" || true
  grep -v '^(avimemo.exe ran [0-9]* ms under wine' "$work/tool.txt" >"$work/expected.txt"
  bash "$here/../host/wine_run.sh" run "$prefix" "$check" "$work/list.txt" "$work/expected.txt"
fi
