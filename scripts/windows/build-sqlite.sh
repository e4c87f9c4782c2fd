#!/usr/bin/env bash
# Builds SQLite for Windows from Debian's sqlite3 source (its amalgamation) into the given prefix.
set -euo pipefail
prefix=$1
[ -f "$prefix/lib/libsqlite3.a" ] && exit 0
here=$(cd "$(dirname "$0")" && pwd)
work=$(dirname "$prefix")/sqlite-source
mkdir -p "$prefix/lib" "$prefix/include"
source=$("$here/debian-source.sh" sqlite3 "$work")
cd "$work"
mkdir -p amalgamation
(cd amalgamation && "$source/configure" > configure.log && make sqlite3.c > make.log)
x86_64-w64-mingw32-gcc-posix -O2 -c amalgamation/sqlite3.c -o sqlite3.o \
    -DSQLITE_THREADSAFE=1 -DSQLITE_DEFAULT_FOREIGN_KEYS=0 -DSQLITE_MAX_VARIABLE_NUMBER=250000 \
    -DSQLITE_ENABLE_COLUMN_METADATA
x86_64-w64-mingw32-ar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
cp amalgamation/sqlite3.h amalgamation/sqlite3ext.h "$prefix/include/"
