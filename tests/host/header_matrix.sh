#!/usr/bin/env bash
# The public header compiles alone in every language mode a host may use,
# warning-free, and its layout checks still fail where the layout is wrong:
# C89, C99, C11, C++98, C++11 and C++17, with gcc and clang, for 32- and
# 64-bit x86, on Linux (freestanding: nothing but the compiler's own headers)
# and for Windows (mingw-w64).
#
#   header_matrix.sh INCLUDE_DIR [HEADER]     HEADER: avimemo.h (default) or
#                                             avimemo_read.h, which has no
#                                             layout to check
set -euo pipefail

[[ $# -eq 1 || $# -eq 2 ]] || { echo "usage: $0 INCLUDE_DIR [HEADER]" >&2; exit 2; }
include=$1 header=${2:-avimemo.h}
[[ -f $include/$header ]] || { echo "header_matrix: no $header in $include" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '#include "%s"\n' "$header" >"$work/alone.c"
# A check that must not hold: the header's checking macro has to reject it
# in every mode (a fallback that accepts everything would pass "alone").
if [[ $header == avimemo.h ]]; then
  printf '#include "avimemo.h"\nAVIMEMO_STATIC_ASSERT(sizeof(ShootingInfo) == 81, "wrong size");\n' \
    >"$work/wrong.c"
else
  # What a host declares wrongly must clash with the header's declaration.
  printf '#include "%s"\nint AvimemoReadJson(const char *path, char *buffer, size_t capacity);\n' \
    "$header" >"$work/wrong.c"
fi
cp "$work/alone.c" "$work/alone.cpp"
cp "$work/wrong.c" "$work/wrong.cpp"

passed=0 failed=0
# name | C compiler and flags | C++ compiler and flags
configs=(
  "gcc i686 linux|gcc -m32 -ffreestanding|g++ -m32 -ffreestanding"
  "gcc x86_64 linux|gcc -m64 -ffreestanding|g++ -m64 -ffreestanding"
  "clang i686 linux|clang --target=i686-linux-gnu -ffreestanding|clang++ --target=i686-linux-gnu -ffreestanding"
  "clang x86_64 linux|clang --target=x86_64-linux-gnu -ffreestanding|clang++ --target=x86_64-linux-gnu -ffreestanding"
  "gcc i686 windows|i686-w64-mingw32-gcc|i686-w64-mingw32-g++"
  "gcc x86_64 windows|x86_64-w64-mingw32-gcc|x86_64-w64-mingw32-g++"
  "clang i686 windows|clang --target=i686-w64-mingw32|clang++ --target=i686-w64-mingw32"
  "clang x86_64 windows|clang --target=x86_64-w64-mingw32|clang++ --target=x86_64-w64-mingw32"
)
flags=(-Wall -Wextra -pedantic -Werror -fsyntax-only -I"$include")

for config in "${configs[@]}"; do
  IFS='|' read -r name cc cxx <<<"$config"
  for std in c89 c99 c11 c++98 c++11 c++17; do
    if [[ $std == c++* ]]; then compiler=$cxx ext=cpp; else compiler=$cc ext=c; fi
    # shellcheck disable=SC2086  # the compiler field holds its own flags
    if ! out=$($compiler -std=$std "${flags[@]}" "$work/alone.$ext" 2>&1); then
      echo "FAIL $name -std=$std: the header alone does not compile cleanly"
      sed 's/^/     /' <<<"$out" | head -n 20
      failed=$((failed + 1))
    elif $compiler -std=$std "${flags[@]}" "$work/wrong.$ext" >/dev/null 2>&1; then
      echo "FAIL $name -std=$std: a check that does not hold compiles"
      failed=$((failed + 1))
    else
      echo "ok   $name -std=$std"
      passed=$((passed + 1))
    fi
  done
done
echo "$passed passed, $failed failed"
((failed == 0))
