#!/usr/bin/env bash
# The whole native test suite built and run with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (part of ASan on Linux) in
# build-asan/.  Any report fails the run: sanitizer errors abort the test
# that meets them.
#
#   bash scripts/sanitize.sh [CTEST ARGS...]
#
# Environment: ASAN_BUILD (build-asan), CC/CXX (default gcc/g++; clang and
# clang++ build and run the same suite), AVIMEMO_WERROR (ON: a warning fails
# the build).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${ASAN_BUILD:-build-asan}

mkdir -p "$build"
cmake -S . -B "$build" -DAVIMEMO_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DAVIMEMO_BUILD_TESTS=ON -DAVIMEMO_BUILD_TOOLS=ON -DAVIMEMO_WERROR="${AVIMEMO_WERROR:-ON}" \
  -DCMAKE_C_COMPILER="${CC:-gcc}" -DCMAKE_CXX_COMPILER="${CXX:-g++}" \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-}
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE cli "$@" || status=1
# The tool's tests also load the library into Python (ctypes), which is not
# instrumented: the runtime has to be loaded first, and the interpreter's
# own allocations are none of ours to count as leaks.
if "${CC:-gcc}" --version | grep -q clang; then
  runtime=$("${CC:-gcc}" -print-file-name="libclang_rt.asan-$(uname -m).so")
else
  runtime=$("${CC:-gcc}" -print-file-name=libasan.so)
fi
if [[ $runtime == /* ]]; then
  LD_PRELOAD=$runtime ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    ctest --test-dir "$build" --output-on-failure -L cli "$@" || status=1
else
  ctest --test-dir "$build" --output-on-failure -L cli "$@" || status=1
fi
exit $status
