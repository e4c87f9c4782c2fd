#!/usr/bin/env bash
# Builds LZ4's library for Windows from Debian's lz4 source into the given prefix.
set -euo pipefail
prefix=$1
[ -f "$prefix/lib/liblz4.a" ] && exit 0
here=$(cd "$(dirname "$0")" && pwd)
work=$(dirname "$prefix")/lz4-source
mkdir -p "$work" "$prefix/lib" "$prefix/include"
cd "$work"
ls -d lz4-*/ > /dev/null 2>&1 || "$here/debian-source.sh" lz4
source=$(ls -d "$work"/lz4-*/ | head -n 1)
x86_64-w64-mingw32-gcc-posix -O2 -c "$source/lib/lz4.c" -o lz4.o
x86_64-w64-mingw32-ar rcs "$prefix/lib/liblz4.a" lz4.o
cp "$source/lib/lz4.h" "$prefix/include/"
