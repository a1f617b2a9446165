#!/usr/bin/env bash
# Builds everything and runs every test:
#   build/        the native tree: libavimemo.so, the tool, the unit tests
#   build-win32/  the 32-bit Windows cross tree: avimemo.dll, the test hosts
#   build-win64/  the same for 64-bit Windows
# then runs ctest in build/, which also checks the DLLs' export tables and
# runs the Windows test hosts under 32- and 64-bit Wine.
#
# Without CTest arguments it also runs the sanitizer suite and the bounded
# fuzz runs first (see below).
#
#   bash scripts/test.sh [CTEST ARGS...]    e.g. -R wine  or  -L dll
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/build_trees.sh

jobs=$(nproc)
step() { echo "== $*"; }

# Hostile input: the whole native suite under AddressSanitizer, Undefined-
# BehaviorSanitizer and LeakSanitizer, then each fuzz target for a bounded
# time and the regression corpus.  Skipped when CTest arguments pick tests,
# or with AVIMEMO_HOSTILE=0.
if [[ $# -eq 0 && ${AVIMEMO_HOSTILE:-1} == 1 ]]; then
  step "sanitizer suite (build-asan/)"
  bash scripts/sanitize.sh
  step "fuzzing, ${AVIMEMO_FUZZ_SECONDS:-120} s per target"
  FUZZ_PARALLEL=1 bash scripts/fuzz.sh "${AVIMEMO_FUZZ_SECONDS:-120}"
fi

step "tests"
ctest --test-dir build --output-on-failure -j"$jobs" "$@"
