#!/usr/bin/env bash
# Builds Trevalia for 64-bit Windows (Release) with Debian's MinGW-w64, into build/windows.
#   --test       builds the tests too and runs every one under Wine, on Qt's offscreen platform
#   --installer  makes build/windows/Trevalia-<version>-setup.exe with NSIS and tries it under Wine
# The Windows Qt is taken from TREVALIA_QT_MINGW (its folder or its .tar.xz), else from the
# archive in ../shared/toolchains beside the checkout, else built from Debian's source (17 minutes).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

run_tests=0
make_installer=0
for argument in "$@"; do
    case "$argument" in
        --test) run_tests=1 ;;
        --installer) make_installer=1 ;;
        *) echo "usage: $0 [--test] [--installer]" >&2; exit 2 ;;
    esac
done

scripts/windows/install-deps.sh

deps=$root/build/windows-deps
mkdir -p "$deps"
qt=$(scripts/windows/find-qt.sh "$deps")
prefix=$deps/prefix
scripts/windows/build-sqlite.sh "$prefix"
scripts/windows/build-lz4.sh "$prefix"
[ "$run_tests" = 1 ] && scripts/windows/build-googletest.sh "$prefix"

tests=OFF
[ "$run_tests" = 1 ] && tests=ON
cmake -S . -B build/windows -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt;$prefix" -DQT_HOST_PATH=/usr \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/windows/wine-run.sh" \
    -DCMAKE_BUILD_TYPE=Release -DTREVALIA_WERROR=ON \
    -DTREVALIA_TESTS=$tests -DTREVALIA_BENCHMARKS=OFF
export TREVALIA_QT_PREFIX=$qt TREVALIA_WINE_PREFIX=$root/build/windows/wine
cmake --build build/windows -j "$(nproc)"

if [ "$run_tests" = 1 ]; then
    # The tests run as the ordinary user the emulator switches to, in their own build folders.
    [ "$(id -u)" = 0 ] && chown -R 65534:65534 build/windows/tests
    scripts/windows/wine-run.sh --session start
    trap 'scripts/windows/wine-run.sh --session stop' EXIT
    # Now and then Wine fails to start a program under load: the test ends within a few
    # hundredths of a second without a line of output. Such a test runs once more; one that
    # fails twice fails the run.
    ctest --test-dir build/windows --output-on-failure -j "$(nproc)" --repeat until-pass:2 2>&1 \
        | tee build/windows/ctest.log
    echo "Windows tests under Wine: $(grep -E 'tests passed' build/windows/ctest.log)"
    echo "Failed once and passed when run again: $(grep -E '\*\*\*Failed' build/windows/ctest.log \
        | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .*/\1/' | sort -u | tr '\n' ' ')"
    echo "Skipped there: $(grep -c '\*\*\*Skipped' build/windows/ctest.log || true)"
fi

if [ "$make_installer" = 1 ]; then
    scripts/windows/make-installer.sh build/windows "$qt"
    scripts/windows/test-installer.sh "$(ls build/windows/Trevalia-*-setup.exe | tail -n 1)"
fi
