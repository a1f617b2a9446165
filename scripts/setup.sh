#!/usr/bin/env bash
# Installs what building and testing avimemo needs on Debian 12 (bookworm).
# Idempotent: packages already installed are left alone, and when nothing is
# missing the script touches neither the network nor the package lists.
# With the test packages it also makes build-venv/, the virtual environment
# of examples/dask_catalogue.py and its test: Debian's Python with Debian's
# Dask (--system-site-packages), whatever python3 comes first on PATH.
#
#   bash scripts/setup.sh               # the tool's and the tests' packages
#   bash scripts/setup.sh --tool        # only what building and running the
#                                       # library and the tool needs (run.sh)
#   bash scripts/setup.sh --with-peers  # also the tools the benchmarks compare
#                                       # against (not needed by the tests)
set -euo pipefail

# Building and running the library and the avimemo tool (scripts/run.sh).
tool_packages=(
  build-essential cmake
  libturbojpeg0-dev libavcodec-dev libavformat-dev libswscale-dev libavutil-dev  # the tool's picture decoders
)
# The rest of the suite (scripts/test.sh): the Windows cross builds and Wine,
# the sanitizers and fuzzing, GoogleTest, the hosts' and packages' tests.
test_packages=(
  clang
  libclang-rt-14-dev           # libFuzzer and the sanitizer runtimes for clang
  libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686       # the 32-bit Windows DLL
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64   # the 64-bit Windows DLL
  wine wine32:i386 wine64      # runs the Windows test hosts, 32- and 64-bit
  llvm lld                     # llvm-dlltool and lld-link: the MSVC-format
                               # import libraries and the callers that test them
  mono-mcs mono-runtime        # compiles and runs the C# declarations of docs/windows.md
  zip unzip pkg-config         # the release packages and their consumer tests
  ffmpeg                       # writes real AVI movies for tests and samples
  tmux                         # a terminal of a set width for the progress line's test
  chromium chromium-driver python3-selenium   # the catalogue page's tests in a browser
  python3
  python3-venv python3-dask python3-distributed   # the Dask example and its test
  python3-dev python3-pybind11 pybind11-dev python3-setuptools python3-wheel python3-build
    python3-pytest python3-pandas mypy  # the Python package (pip install .), its wheel and tests
)
peer_packages=(mediainfo hyperfine libimage-exiftool-perl)

usage() { sed -n '2,13s/^# \{0,1\}//p' "$0"; }

with_tests=1 with_peers=0
for arg in "$@"; do
  case "$arg" in
    --tool) with_tests=0 ;;
    --with-peers) with_peers=1 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "setup.sh: unknown option '$arg'" >&2; usage >&2; exit 2 ;;
  esac
done
packages=("${tool_packages[@]}")
((with_tests)) && packages+=("${test_packages[@]}")
((with_peers)) && packages+=("${peer_packages[@]}")

# "ii" is the only state of an installed package: dpkg -s also succeeds for a
# package that was removed but left its configuration files behind.
is_installed() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null) || return 1
  [[ $status == ii* ]]
}

# Only a package of the i386 architecture (wine32) needs it enabled.
needs_i386() {
  [[ " ${packages[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
venv=$root/build-venv
# Made once; made again when it no longer runs or no longer sees Dask.
make_venv() {
  ((with_tests)) || return 0
  if "$venv/bin/python" -c 'import dask.bag, distributed' >/dev/null 2>&1; then
    return
  fi
  echo "setup: making $venv (Debian's Python and Dask)"
  rm -rf "$venv"
  /usr/bin/python3 -m venv --system-site-packages --without-pip "$venv"
  "$venv/bin/python" -c 'import dask.bag, distributed'
}

missing=()
for p in "${packages[@]}"; do
  is_installed "$p" || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]] && ! needs_i386; then
  echo "setup: all ${#packages[@]} packages present"
  make_venv
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "setup: missing ${missing[*]} and not root (no sudo); run as root" >&2
    exit 1
  fi
else
  as_root=()
fi

log=$(mktemp -t avimemo-setup.XXXXXX)
trap 'rm -f "$log"' EXIT
run_logged() {
  if ! "${as_root[@]}" "$@" >>"$log" 2>&1; then
    echo "setup: failed: $*" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

if needs_i386; then
  echo "setup: enabling the i386 architecture (for wine32)"
  run_logged dpkg --add-architecture i386
fi

export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]:-nothing (package lists only)}"
apt_opts=(-y -q -o Dpkg::Use-Pty=0 -o Acquire::Retries=3)
run_logged apt-get "${apt_opts[@]}" update
if [[ ${#missing[@]} -gt 0 ]]; then
  run_logged env DEBIAN_FRONTEND=noninteractive \
    apt-get "${apt_opts[@]}" install --no-install-recommends "${missing[@]}"
fi

still_missing=()
for p in "${missing[@]}"; do
  is_installed "$p" || still_missing+=("$p")
done
if [[ ${#still_missing[@]} -gt 0 ]]; then
  echo "setup: still not installed: ${still_missing[*]}" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
make_venv
echo "setup: done"
