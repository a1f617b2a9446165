#!/usr/bin/env bash
# Runs host_files.exe under Wine in a fresh work directory, which it fills
# with copies of the sample under wide names and a long path.
#
#   wine_files.sh PREFIX HOST_FILES_EXE SAMPLE WORKDIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ $# -eq 4 ]] || { echo "usage: $0 PREFIX HOST_FILES_EXE SAMPLE WORKDIR" >&2; exit 2; }
rm -rf "$4"
mkdir -p "$4"
exec bash "$here/wine_run.sh" run "$1" "$2" "$3" "$4"
