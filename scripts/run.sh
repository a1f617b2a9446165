#!/usr/bin/env bash
# Builds the native tree and shows what the avimemo tool reads out of a movie:
#
#   bash scripts/run.sh [MOVIE...]     default: samples/sample.avi
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/setup.sh
mkdir -p build
cmake -S . -B build >build/configure.log 2>&1 || { cat build/configure.log; exit 1; }
cmake --build build -j"$(nproc)"

if [[ $# -eq 0 ]]; then
  set -- samples/sample.avi
fi
exec build/tools/cli/avimemo "$@"
