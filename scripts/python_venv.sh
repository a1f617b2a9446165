#!/usr/bin/env bash
# Makes build-pyvenv/, the virtual environment of the Python package's tests:
# Debian's Python (/usr/bin/python3, whatever python3 comes first on PATH)
# with Debian's packages (--system-site-packages: pytest, pybind11,
# setuptools, pandas), and the avimemo package installed into it from this
# checkout with `pip install --no-build-isolation .`, as a user installs it
# (no package index is reached).
#
# Idempotent: the environment is made once (again when it no longer runs),
# and the package installed again only when its sources changed since.
#
#   bash scripts/python_venv.sh          # then: build-pyvenv/bin/python
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
venv=${AVIMEMO_PYVENV:-$root/build-pyvenv}

if ! "$venv/bin/python" -c 'import pytest, pybind11, setuptools' >/dev/null 2>&1; then
  echo "python_venv: making $venv"
  rm -rf "$venv"
  /usr/bin/python3 -m venv --system-site-packages "$venv"
fi

# What the package is built from: its sources and the library's and tool's.
stamp=$(find pyproject.toml setup.py python src tools/cli -type f \
          \( -name '*.py' -o -name '*.pyi' -o -name '*.cpp' -o -name '*.h' -o -name '*.toml' \
             -o -name 'py.typed' \) -not -path '*/__pycache__/*' -print0 |
        sort -z | xargs -0 sha256sum | sha256sum | cut -d' ' -f1)
if [[ -f $venv/.avimemo-sources && $(cat "$venv/.avimemo-sources") == "$stamp" ]] &&
   (cd / && "$venv/bin/python" -c 'import avimemo') >/dev/null 2>&1; then
  echo "python_venv: the avimemo package in $venv is up to date"
  exit 0
fi

echo "python_venv: installing the avimemo package into $venv"
# setuptools builds a source again only when it is newer than the extension:
# a source that joined the build (an older file) would be left out.
rm -rf build-python
log=$(mktemp -t avimemo-pip.XXXXXX)
trap 'rm -f "$log"' EXIT
if ! "$venv/bin/python" -m pip install -v --no-build-isolation --no-index --force-reinstall \
       --no-deps . >"$log" 2>&1; then
  cat "$log" >&2
  echo "python_venv: pip install failed" >&2
  exit 1
fi
# Warnings of the compiler count as failures, as in every other tree.
if grep -E '\.(c|cpp|h):[0-9]+:[0-9]+: warning: ' "$log" >&2; then
  echo "python_venv: the build gave warnings" >&2
  exit 1
fi
echo "$stamp" >"$venv/.avimemo-sources"
