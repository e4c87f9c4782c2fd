#!/usr/bin/env bash
# Prints the folder of the Windows Qt, unpacking or building it into the given folder if need be:
# TREVALIA_QT_MINGW (a Qt folder or its .tar.xz), else the archive in ../shared/toolchains
# beside the checkout, else Qt built from Debian's qt6-base source (build-qt.sh).
set -euo pipefail
deps=$1
here=$(cd "$(dirname "$0")" && pwd)
given=${TREVALIA_QT_MINGW:-}
beside=$(ls "$here"/../../../shared/toolchains/qt6*-mingw-w64-x86_64.tar.xz 2>/dev/null | head -n 1 || true)

is_qt() { [ -f "$1/lib/cmake/Qt6/Qt6Config.cmake" ]; }

unpack() {
    local archive=$1 stamp=$deps/qt6-mingw/.from
    if [ "$(cat "$stamp" 2>/dev/null)" != "$(sha256sum < "$archive")" ]; then
        rm -rf "$deps/qt6-mingw"
        tar xJf "$archive" -C "$deps"
        sha256sum < "$archive" > "$stamp"
    fi
    echo "$deps/qt6-mingw"
}

if [ -n "$given" ] && is_qt "$given"; then
    echo "$given"
elif [ -n "$given" ]; then
    unpack "$given"
elif [ -n "$beside" ]; then
    unpack "$beside"
elif is_qt "$deps/qt6-mingw"; then
    echo "$deps/qt6-mingw"
else
    "$here/build-qt.sh" "$deps/qt6-mingw" >&2
    echo "$deps/qt6-mingw"
fi
