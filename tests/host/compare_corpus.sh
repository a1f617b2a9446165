#!/usr/bin/env bash
# Runs corpus_dump natively and, under Wine, against avimemo.dll on the same
# corpus, and fails on any byte of difference between the two outputs.
#
#   compare_corpus.sh NATIVE_DUMP WINE_PREFIX DLL_DUMP WORK DUMP_FIXTURES SOURCE_DIR
#                     [PATH...]
#
# The corpus: every PATH given (the Windows host's fixtures, for one), the
# test suite's fixture catalogue (written to WORK/catalogue by DUMP_FIXTURES,
# "-" for none), samples/, tests/fixtures/ffmpeg/ and tests/fixtures/writers/,
# damaged copies of all of these (make_variants.py), every directory of the
# regression corpus (fuzz/regress/*/ and tests/fixtures/regress/, when they
# exist), the sparse movies (WORK/sparse, from DUMP_FIXTURES --sparse) and a
# path that does not exist.  Extra directories can be added
# with AVIMEMO_EXTRA_CORPUS (colon-separated).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
die() { echo "compare_corpus: $*" >&2; exit 2; }

[[ $# -ge 6 ]] || die "usage: $0 NATIVE_DUMP WINE_PREFIX DLL_DUMP WORK DUMP_FIXTURES SOURCE_DIR [PATH...]"
native=$1 prefix=$2 dll_dump=$3 work=$4 dump_fixtures=$5 source=$6
shift 6

mkdir -p "$work"
work=$(cd "$work" && pwd)
paths=("$@")
if [[ $dump_fixtures != - ]]; then
  rm -rf "$work/catalogue"
  "$dump_fixtures" "$work/catalogue"
  paths+=("$work/catalogue")
fi
paths+=("$source/samples" "$source/tests/fixtures/ffmpeg" "$source/tests/fixtures/writers")
# Damaged copies of the fixtures (not of the regression corpus, which is
# damaged already).
sources=()
for p in "${paths[@]}"; do
  for f in "$p"/*; do [[ -f $f && $f != */expect.txt ]] && sources+=("$f"); done
done
rm -rf "$work/variants"
python3 "$here/make_variants.py" "$work/variants" "${sources[@]}"
paths+=("$work/variants")
for dir in "$source"/fuzz/regress/*/ "$source"/tests/fixtures/regress/ "$source"/tests/fixtures/regress/*/; do
  [[ -d $dir ]] && paths+=("${dir%/}")
done
# Sparse movies whose chunks declare up to 4 GiB - 2 (a few KiB on disk
# each): both builds must read what their answer needs and give the same
# bytes.  Not damaged further: a copy would write out every byte.
if [[ $dump_fixtures != - ]]; then
  rm -rf "$work/sparse"
  "$dump_fixtures" --sparse "$work/sparse"
  paths+=("$work/sparse")
fi
if [[ -n ${AVIMEMO_EXTRA_CORPUS:-} ]]; then
  IFS=: read -r -a extra <<<"$AVIMEMO_EXTRA_CORPUS"
  paths+=("${extra[@]}")
fi
paths+=("$source/no-such-directory/no-such-movie.avi")

for p in "${paths[@]}"; do
  [[ $p == /* ]] || die "not an absolute path: $p"
done

"$native" -o "$work/native.txt" "${paths[@]}"
bash "$here/wine_run.sh" run "$prefix" "$dll_dump" -o "$work/dll.txt" "${paths[@]}"

files=$(tail -n 1 "$work/native.txt")
[[ $files =~ ^files\ ([0-9]+)$ ]] || die "the native dump does not end with its file count"
(( BASH_REMATCH[1] > 0 )) || die "the corpus holds no file"
grep '^directory ' "$work/native.txt" | sed 's/^/  /'

if cmp -s "$work/native.txt" "$work/dll.txt"; then
  echo "the DLL and the native library agree on all ${BASH_REMATCH[1]} files ($(wc -c <"$work/native.txt") bytes of output)"
  exit 0
fi
echo "FAIL the DLL and the native library differ"
# Each difference under the file it belongs to; long lines cut.
python3 - "$work/native.txt" "$work/dll.txt" <<'PY'
import sys
native = open(sys.argv[1], "rb").read().decode("latin-1").splitlines()
dll = open(sys.argv[2], "rb").read().decode("latin-1").splitlines()
shown, differing, current = 0, 0, "?"
for i in range(max(len(native), len(dll))):
    a = native[i] if i < len(native) else "<no line>"
    b = dll[i] if i < len(dll) else "<no line>"
    if a.startswith("file ") and a == b:
        current = a[5:]
    if a == b:
        continue
    differing += 1
    if shown < 12:
        print("  %s, line %d:\n    native %s\n    DLL    %s" % (current, i + 1, a[:400], b[:400]))
        shown += 1
print("  %d lines differ (of %d native, %d DLL lines)" % (differing, len(native), len(dll)))
PY
echo "whole outputs: $work/native.txt $work/dll.txt"
exit 1
