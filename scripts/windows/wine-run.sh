#!/usr/bin/env bash
# Runs a Windows program under Wine with the Windows Qt beside it: CTest's emulator for the tests.
# TREVALIA_QT_PREFIX is the Windows Qt; TREVALIA_WINE_PREFIX the Wine prefix (made on first use).
# Run by root, the program runs as the ordinary user "nobody", as Windows users run it: folders
# and files without write permission then refuse writing, as they do on Windows.
#   wine-run.sh PROGRAM [ARGUMENTS]   runs a program
#   wine-run.sh --session start|stop  starts Wine's server and services for a run of many
#                                     programs, or stops them
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
qt=${TREVALIA_QT_PREFIX:?the Windows Qt folder}
export WINEPREFIX=${TREVALIA_WINE_PREFIX:-$here/../../build/windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

windows_path() { echo "Z:${1//\//\\}"; }
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$gcc_runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export QT_PLUGIN_PATH=$(windows_path "$qt/plugins")
export QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-$(windows_path /usr/share/fonts/truetype/dejavu)}

as_user=()
if [ "$(id -u)" = 0 ]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    export HOME=$WINEPREFIX-home
    mkdir -p "$WINEPREFIX" "$HOME"
    chown 65534:65534 "$WINEPREFIX" "$HOME"
    # Wine's recycle bin is the XDG trash of its HOME, and only when that folder is there:
    # without it, what is sent to the recycle bin is deleted.
    trash=$HOME/.local/share/Trash
    if [ ! -d "$trash/info" ]; then
        mkdir -p "$trash/files" "$trash/info"
        chown -R 65534:65534 "$HOME/.local"
    fi
fi

# Wine writes system.reg early in its first start, so the prefix counts as ready only once the
# first start has ended; until then every other test waits on the lock rather than join it.
ready=$WINEPREFIX/.trevalia-ready
if [ ! -f "$ready" ]; then
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        if [ ! -f "$ready" ]; then
            "${as_user[@]}" /usr/lib/wine/wine64 wineboot --init > /dev/null 2>&1
            "${as_user[@]}" /usr/lib/wine/wineserver -w
            touch "$ready"
        fi
    ) 9> "$WINEPREFIX.lock"
fi
# Wine's server, its services and its desktop inherit the output of the program that starts
# them; CTest waits for a test's output to close, so the test that started them lasted the whole
# run. A session started here, with no output to hold, serves every test.
if [ "${1:-}" = --session ]; then
    case ${2:-} in
    start)
        "${as_user[@]}" /usr/lib/wine/wineserver -p < /dev/null > /dev/null 2>&1
        "${as_user[@]}" /usr/lib/wine/wine64 wineboot < /dev/null > /dev/null 2>&1
        # The desktop's process, which the first program with a window would otherwise start.
        setsid "${as_user[@]}" /usr/lib/wine/wine64 explorer.exe /desktop < /dev/null > /dev/null 2>&1 &
        ;;
    stop) "${as_user[@]}" /usr/lib/wine/wineserver -k || true ;;
    *) echo "usage: $0 --session start|stop" >&2; exit 2 ;;
    esac
    exit 0
fi
exec "${as_user[@]}" /usr/lib/wine/wine64 "$@"
