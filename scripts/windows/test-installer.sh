#!/usr/bin/env bash
# Tries the installer under Wine as a user would: installs it silently, starts the installed
# program (offscreen) until it has made its catalogue in %APPDATA%\Trevalia, uninstalls it,
# and checks that the program is gone and the catalogue kept. Uses a Wine prefix of its own.
set -euo pipefail
installer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
export TREVALIA_WINE_PREFIX=$(dirname "$installer")/wine-installer
rm -rf "$TREVALIA_WINE_PREFIX" "$TREVALIA_WINE_PREFIX-home"
export WINEPREFIX=$TREVALIA_WINE_PREFIX
wine() { "$here/wine-run.sh" "$@"; }
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
wineserver() { "${as_user[@]}" env WINEPREFIX="$TREVALIA_WINE_PREFIX" /usr/lib/wine/wineserver "$@" 2>/dev/null || true; }
fail() { echo "installer test: $*" >&2; exit 1; }

# The installed program must find nothing but what the installer put beside it.
export TREVALIA_QT_PREFIX=/nonexistent
drive=$TREVALIA_WINE_PREFIX/drive_c
wine cmd /c exit 0 > /dev/null 2>&1
user=$(ls "$drive/users" | grep -v -x -e Public -e root | head -n 1)
program="$drive/Program Files/Trevalia"
catalogue="$drive/users/$user/AppData/Roaming/Trevalia/Trevalia.abs"

wine "Z:${installer//\//\\}" /S
wineserver -w
[ -f "$program/Trevalia.exe" ] || fail "Trevalia.exe is not in Program Files"
[ -f "$program/platforms/qwindows.dll" ] || fail "the window system plugin is missing"
[ -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Trevalia.lnk" ] \
    || [ -f "$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Trevalia.lnk" ] \
    || fail "no Start menu entry"
echo "installed: $(ls "$program" | tr '\n' ' ')"

QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH= wine 'C:\Program Files\Trevalia\Trevalia.exe' > /dev/null 2>&1 &
started=$!
for _ in $(seq 1 60); do
    [ -f "$catalogue" ] && break
    sleep 1
done
sleep 2
kill "$started" 2>/dev/null || true
wineserver -k
[ -f "$catalogue" ] || fail "the installed program made no catalogue in %APPDATA%\\Trevalia"
[ ! -f "$program/Trevalia.abs" ] || fail "the installed program put its catalogue in Program Files"
echo "started: catalogue $(du -h "$catalogue" | cut -f1) in %APPDATA%\\Trevalia"

wine 'C:\Program Files\Trevalia\Desinstalar.exe' /S '_?=C:\Program Files\Trevalia'
wineserver -w
[ ! -f "$program/Trevalia.exe" ] || fail "the uninstaller left the program"
[ ! -e "$program" ] || fail "the uninstaller left $(ls "$program")"
[ ! -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Trevalia.lnk" ] || fail "the Start menu entry is left"
[ -f "$catalogue" ] || fail "the uninstaller removed the catalogue"
echo "uninstalled: the program is gone, the catalogue is kept"
