#!/usr/bin/env bash
# Regenerates samples/sample.avi from tools/make_sample.cpp.  The output is
# deterministic: a diff after running this means the generator changed.
#
#   bash scripts/make_sample.sh [BUILD_DIR]     default: build
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${1:-build}

mkdir -p "$build"
cmake -S . -B "$build" >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
# Only the generator: it needs nothing of the library.
cmake --build "$build" --target make_sample -j"$(nproc)"
"$build/tools/make_sample" samples/sample.avi
echo "wrote samples/sample.avi ($(wc -c <samples/sample.avi) bytes)"
