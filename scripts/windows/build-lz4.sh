#!/usr/bin/env bash
# Builds LZ4's library for Windows from Debian's lz4 source into the given prefix.
set -euo pipefail
prefix=$1
[ -f "$prefix/lib/liblz4.a" ] && exit 0
here=$(cd "$(dirname "$0")" && pwd)
work=$(dirname "$prefix")/lz4-source
mkdir -p "$prefix/lib" "$prefix/include"
source=$("$here/debian-source.sh" lz4 "$work")
cd "$work"
x86_64-w64-mingw32-gcc-posix -O2 -c "$source/lib/lz4.c" -o lz4.o
x86_64-w64-mingw32-ar rcs "$prefix/lib/liblz4.a" lz4.o
cp "$source/lib/lz4.h" "$prefix/include/"
