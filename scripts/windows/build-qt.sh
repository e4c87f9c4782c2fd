#!/usr/bin/env bash
# Builds Qt 6.4 for 64-bit Windows with MinGW-w64 from Debian's qt6-base source and installs it
# into the given folder (17 minutes on two cores). Qt SVG, OpenGL, D-Bus and SQL are left out;
# TLS goes through Windows' own Schannel.
set -euo pipefail
install=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(dirname "$install")/qt-source
source=$("$here/debian-source.sh" qt6-base "$work")
cd "$work"

# Qt 6.4.2 with MinGW: Debian's source has no src/3rdparty/wintab (tabletevent off); without
# INPUT_opengl=no the platform plugin still asks for dynamic GL; DirectWrite 3 needs Direct2D;
# the offscreen platform needs the bundled FreeType.
cmake -S "$source" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$install" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_pkg_config=OFF -DINPUT_opengl=no -DFEATURE_dbus=OFF -DFEATURE_sql=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_icu=OFF -DFEATURE_openssl=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF \
    -DFEATURE_directwrite3=OFF -DFEATURE_zstd=OFF -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF \
    -DFEATURE_fontconfig=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF \
    -DFEATURE_testlib=ON -DFEATURE_tabletevent=OFF -DFEATURE_widgets=ON -DFEATURE_network=ON
cmake --build "$work/build"
cmake --install "$work/build"
