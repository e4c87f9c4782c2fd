#!/usr/bin/env bash
# Installs, from Debian's packages, what the Windows build, its tests under Wine and its installer need.
exec "$(dirname "$0")/../install-deps.sh" \
    cmake ninja-build qt6-base-dev qt6-base-dev-tools \
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
    tcl googletest dpkg-dev \
    wine64 fonts-dejavu-core nsis xvfb openbox xauth
