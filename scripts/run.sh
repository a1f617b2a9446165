#!/usr/bin/env bash
# Builds the library and the avimemo tool in build/ and shows what the tool
# reads out of a movie:
#
#   bash scripts/run.sh [ARGS...]      default: samples/sample.avi
#
# Installs only what that build needs (scripts/setup.sh --tool) and builds
# only libavimemo.so and the tool: a new build/ is configured without the
# tests (-DAVIMEMO_BUILD_TESTS=OFF); one that scripts/test.sh configured keeps
# its options and its tests.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/setup.sh --tool
mkdir -p build
options=()
[[ -f build/CMakeCache.txt ]] || options=(-DAVIMEMO_BUILD_TESTS=OFF)
cmake -S . -B build "${options[@]}" >build/configure.log 2>&1 ||
  { cat build/configure.log; exit 1; }
cmake --build build -j"$(nproc)" --target avimemo avimemo_cli

if [[ $# -eq 0 ]]; then
  set -- samples/sample.avi
fi
exec build/tools/cli/avimemo "$@"
