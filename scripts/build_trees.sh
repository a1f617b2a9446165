#!/usr/bin/env bash
# Configures and builds the three trees that the tests and the release
# packages come from (scripts/test.sh, scripts/package.sh):
#   build/        the native tree: libavimemo.so, the tool, the unit tests
#   build-win32/  the 32-bit Windows cross tree: avimemo.dll, the test hosts
#   build-win64/  the same for 64-bit Windows
#
#   bash scripts/build_trees.sh      (from anywhere; runs scripts/setup.sh first)
#
# Every option the suite needs is given, so that a tree that scripts/run.sh
# configured (no tests) or a developer's gets them back; a warning fails the
# build (AVIMEMO_WERROR=OFF in the environment turns that off).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/setup.sh
mkdir -p build build-win32 build-win64
jobs=$(nproc)
werror=-DAVIMEMO_WERROR=${AVIMEMO_WERROR:-ON}

echo "== native build (build/)"
cmake -S . -B build -DAVIMEMO_BUILD_TESTS=ON -DAVIMEMO_BUILD_TOOLS=ON -DAVIMEMO_SANITIZE=OFF \
  "$werror" -DAVIMEMO_WIN32_DIR="$root/build-win32" \
  -DAVIMEMO_WIN64_DIR="$root/build-win64" >build/configure.log 2>&1 ||
  { cat build/configure.log; exit 1; }
cmake --build build -j"$jobs"

for bits in 32 64; do
  toolchain=$([[ $bits == 32 ]] && echo mingw-i686 || echo mingw-x86_64)
  echo "== $bits-bit Windows cross build (build-win$bits/)"
  cmake -S . -B "build-win$bits" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain.cmake" \
    -DAVIMEMO_BUILD_TESTS=OFF -DAVIMEMO_BUILD_TOOLS=ON "$werror" >"build-win$bits/configure.log" 2>&1 ||
    { cat "build-win$bits/configure.log"; exit 1; }
  cmake --build "build-win$bits" -j"$jobs"
done
