#!/usr/bin/env bash
# Makes the release packages from the native and both Windows trees:
#   dist/avimemo-<version>-win32.zip     32-bit DLL, import libraries, tool
#   dist/avimemo-<version>-win64.zip     the same for 64-bit Windows
#   dist/avimemo-<version>-linux-<arch>.tar.gz
#                                        libavimemo.so with its SONAME links,
#                                        pkg-config and CMake package files,
#                                        the tool
# Each holds avimemo.h, and README.md, LICENSE and docs/ under
# share/doc/avimemo/; see cmake/Install.cmake for the layout.  The trees are configured and built first
# (scripts/build_trees.sh), unless --no-build is given (then they must be
# built already).
#
#   bash scripts/package.sh [--no-build] [--out DIR]     default: dist/
#
# With --no-build the trees may be named: --native DIR --win32 DIR
# --win64 DIR (defaults build, build-win32, build-win64).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
out=$root/dist
build=1
native=build win32=build-win32 win64=build-win64
while [[ $# -gt 0 ]]; do
  case "$1" in
    --no-build) build=0 ;;
    --out) out=$2; shift ;;
    --native) native=$2; shift ;;
    --win32) win32=$2; shift ;;
    --win64) win64=$2; shift ;;
    *) echo "package.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

if ((build)); then
  bash scripts/build_trees.sh
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$native/CMakeCache.txt" 2>/dev/null || true)
[[ -n $version ]] || { echo "package.sh: $native is not configured" >&2; exit 1; }
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# Installs TREE into a directory named NAME and packs it as NAME.EXT.
pack() {
  local tree=$1 name=$2 ext=$3
  [[ -f $tree/CMakeCache.txt ]] || { echo "package.sh: $tree is not built" >&2; exit 1; }
  cmake --install "$tree" --prefix "$stage/$name" >/dev/null
  rm -f "$out/$name.$ext"
  if [[ $ext == zip ]]; then
    (cd "$stage" && zip -q -r -X "$out/$name.zip" "$name")
  else
    tar -C "$stage" --owner=0 --group=0 -czf "$out/$name.tar.gz" "$name"
  fi
  echo "$out/$name.$ext"
}

pack "$win32" "avimemo-$version-win32" zip
pack "$win64" "avimemo-$version-win64" zip
pack "$native" "avimemo-$version-linux-$(uname -m)" tar.gz
