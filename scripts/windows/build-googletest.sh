#!/usr/bin/env bash
# Builds GoogleTest for Windows from Debian's /usr/src/googletest into the given prefix.
set -euo pipefail
prefix=$1
[ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] && exit 0
here=$(cd "$(dirname "$0")" && pwd)
work=$(dirname "$prefix")/googletest-build
cmake -S /usr/src/googletest -B "$work" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF > /dev/null
cmake --build "$work"
cmake --install "$work" > /dev/null
