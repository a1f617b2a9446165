#!/usr/bin/env bash
# Unpacks a release package and builds consumer.c against it as its users
# would, then runs what was built:
#
#   package_consumers.sh linux PACKAGE.tar.gz SAMPLE WORK
#     CMake's find_package(avimemo) and pkg-config; the SONAME links.
#   package_consumers.sh win32|win64 PACKAGE.zip SAMPLE WORK WINE_PREFIX
#     mingw-w64 with libavimemo.dll.a and libavimemo_read.dll.a, and clang
#     with lld-link and avimemo.lib and avimemo_read.lib (/SAFESEH on
#     32-bit), each run under Wine with the package's DLLs beside it; the
#     DLLs' debug links and their stripped state.
# consumer.c calls both libraries: avimemo and avimemo_read.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
die() { echo "package_consumers: $*" >&2; exit 2; }
[[ $# -ge 4 ]] || die "usage: $0 linux|win32|win64 PACKAGE SAMPLE WORK [WINE_PREFIX]"
kind=$1 package=$2 sample=$3 work=$4 prefix=${5:-}
[[ -f $package ]] || die "no such package: $package"

failures=0 passes=0
ok() { echo "ok   $*"; passes=$((passes + 1)); }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# Runs a built consumer; its own last line is "N passed, M failed".
run_consumer() {
  local what=$1 output
  shift
  if output=$("$@" 2>&1) && grep -q '^[1-9][0-9]* passed, 0 failed$' <<<"$output"; then
    ok "$what"
  else
    fail "$what"
    sed 's/^/     /' <<<"$output"
  fi
}

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
name=$(basename "$package")
name=${name%.tar.gz}
name=${name%.zip}
pkg=$work/$name
# The documents lie where a distribution puts them, the prefix's root holds
# nothing but the usual directories.
docs="share/doc/avimemo/README.md share/doc/avimemo/LICENSE share/doc/avimemo/docs/tool.md"
check_root() {
  local extra
  extra=$(cd "$pkg" && ls -A | grep -vxE 'bin|include|lib|share' || true)
  [[ -z $extra ]] && ok "the package's root holds bin/, include/, lib/ and share/ only" ||
    fail "the package's root also holds: $extra"
}

case "$kind" in
  linux)
    tar -C "$work" -xzf "$package"
    [[ -d $pkg ]] || die "$package does not unpack to $name/"
    check_root
    for f in bin/avimemo include/avimemo.h include/avimemo_read.h lib/pkgconfig/avimemo.pc \
             lib/pkgconfig/avimemo_read.pc lib/cmake/avimemo/avimemoConfig.cmake $docs; do
      [[ -f $pkg/$f ]] || fail "the package has no $f"
    done
    for lib in libavimemo libavimemo_read; do
      real=$(cd "$pkg/lib" && ls $lib.so.*.*.*)
      soname=$(readelf -d "$pkg/lib/$real" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
      if [[ $soname == $lib.so.[0-9]* && -L $pkg/lib/$soname && -L $pkg/lib/$lib.so ]]; then
        ok "$real has the SONAME $soname, and both links are there"
      else
        fail "$real: SONAME '$soname', links: $(cd "$pkg/lib" && ls)"
      fi
    done
    soname=$(readelf -d "$pkg/lib/$(cd "$pkg/lib" && ls libavimemo.so.*.*.*)" |
             sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')

    if cmake -S "$here/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$pkg" \
         >"$work/cmake.log" 2>&1 && cmake --build "$work/cmake" >>"$work/cmake.log" 2>&1; then
      ok "a CMake project builds with find_package(avimemo)"
      needed=$(readelf -d "$work/cmake/consumer" | sed -n 's/.*(NEEDED).*\[\(libavimemo[^]]*\)\]/\1/p' |
               LC_ALL=C sort | tr '\n' ' ')
      [[ $needed == "$soname ${soname/libavimemo/libavimemo_read} " ]] &&
        ok "the consumer needs $needed" || fail "the consumer needs '$needed'"
      run_consumer "the find_package consumer runs" "$work/cmake/consumer" "$sample"
    else
      fail "a CMake project builds with find_package(avimemo)"
      tail -n 30 "$work/cmake.log" | sed 's/^/     /'
    fi

    flags=$(PKG_CONFIG_PATH=$pkg/lib/pkgconfig pkg-config --cflags --libs avimemo avimemo_read) ||
      fail "pkg-config knows avimemo and avimemo_read"
    # shellcheck disable=SC2086  # the flags are words
    if cc -Wall -Wextra -Werror -o "$work/consumer-pc" "$here/consumer.c" $flags -Wl,-rpath,"$pkg/lib" \
         >"$work/pc.log" 2>&1; then
      ok "cc builds with pkg-config's flags ($flags)"
      run_consumer "the pkg-config consumer runs" "$work/consumer-pc" "$sample"
    else
      fail "cc builds with pkg-config's flags"
      sed 's/^/     /' "$work/pc.log"
    fi
    ;;

  win32 | win64)
    [[ -n $prefix ]] || die "a Windows package needs WINE_PREFIX"
    (cd "$work" && unzip -q "$package")
    [[ -d $pkg ]] || die "$package does not unpack to $name/"
    check_root
    if [[ $kind == win32 ]]; then
      triple=i686-w64-mingw32 target=i686-pc-windows-msvc machine=i386
      kernel32="GetStdHandle@4 WriteFile@20 ExitProcess@4 GetModuleFileNameA@12"
      safeseh=/safeseh winearch=win32
    else
      triple=x86_64-w64-mingw32 target=x86_64-pc-windows-msvc machine=i386:x86-64
      kernel32="GetStdHandle WriteFile ExitProcess GetModuleFileNameA"
      safeseh= winearch=win64
    fi
    for f in bin/avimemo.dll bin/avimemo.dll.debug bin/avimemo.exe include/avimemo.h \
             lib/avimemo.lib lib/libavimemo.dll.a lib/avimemo.def \
             bin/avimemo_read.dll bin/avimemo_read.dll.debug include/avimemo_read.h \
             lib/avimemo_read.lib lib/libavimemo_read.dll.a lib/avimemo_read.def $docs; do
      [[ -f $pkg/$f ]] || fail "the package has no $f"
    done
    for dll in avimemo.dll avimemo_read.dll; do
      if "$triple-objdump" -h "$pkg/bin/$dll" | grep -q '\.debug_info'; then
        fail "$dll still carries its debug information"
      elif "$triple-objdump" -h "$pkg/bin/$dll" | grep -q '\.gnu_debuglink' &&
           "$triple-objdump" -h "$pkg/bin/$dll.debug" | grep -q '\.debug_info'; then
        ok "$dll is stripped; its debug information is in $dll.debug, linked"
      else
        fail "$dll.debug holds no debug information, or the DLL no link to it"
      fi
    done

    mkdir -p "$work/run"
    cp "$pkg/bin/avimemo.dll" "$pkg/bin/avimemo_read.dll" "$sample" "$work/run/"
    [[ $(basename "$sample") == sample.avi ]] || cp "$sample" "$work/run/sample.avi"

    if "$triple-gcc" -std=c99 -Wall -Wextra -Werror -o "$work/run/consumer-mingw.exe" \
         "$here/consumer.c" -I"$pkg/include" -L"$pkg/lib" -lavimemo -lavimemo_read \
         >"$work/mingw.log" 2>&1; then
      ok "mingw-w64 links a caller with libavimemo.dll.a and libavimemo_read.dll.a"
      run_consumer "the mingw-w64 caller runs" env AVIMEMO_WINEARCH=$winearch \
        bash "$here/wine_run.sh" run "$prefix" "$work/run/consumer-mingw.exe"
    else
      fail "mingw-w64 links a caller with libavimemo.dll.a and libavimemo_read.dll.a"
      sed 's/^/     /' "$work/mingw.log"
    fi

    # No Windows SDK here: the caller needs only four KERNEL32 functions, and
    # their import library is made the way avimemo.lib is.
    { echo "LIBRARY KERNEL32.dll"; echo "EXPORTS"; printf '    %s\n' $kernel32; } \
      >"$work/kernel32.def"
    if llvm-dlltool -m "$machine" -k -d "$work/kernel32.def" -l "$work/kernel32.lib" \
         >"$work/msvc.log" 2>&1 &&
       clang --target="$target" -ffreestanding -fno-builtin -O1 -Wall -Wextra -Werror \
         -I"$pkg/include" -c "$here/consumer.c" -o "$work/consumer.obj" >>"$work/msvc.log" 2>&1 &&
       lld-link /nologo /subsystem:console /entry:consumer_start /nodefaultlib $safeseh \
         "$work/consumer.obj" "$pkg/lib/avimemo.lib" "$pkg/lib/avimemo_read.lib" "$work/kernel32.lib" \
         /out:"$work/run/consumer-msvc.exe" >>"$work/msvc.log" 2>&1; then
      ok "lld-link links a caller with avimemo.lib and avimemo_read.lib${safeseh:+ under /SAFESEH}"
      run_consumer "the lld-link caller runs" env AVIMEMO_WINEARCH=$winearch \
        bash "$here/wine_run.sh" run "$prefix" "$work/run/consumer-msvc.exe"
    else
      fail "lld-link links a caller with avimemo.lib and avimemo_read.lib"
      sed 's/^/     /' "$work/msvc.log"
    fi
    ;;
  *) die "unknown kind '$kind'" ;;
esac

echo "$passes passed, $failures failed"
((failures == 0))
