#!/usr/bin/env bash
# Tries the installer under Wine as a user would, once for the whole machine (an administrator's
# install into Program Files) and once for the user alone (/CurrentUser, as one who is not an
# administrator installs): installs it silently, starts the installed program (offscreen) until
# it has made its catalogue in %APPDATA%\Trevalia, uninstalls it, and checks that the program is
# gone and the catalogue kept. Uses a Wine prefix of its own.
set -euo pipefail
installer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
export TREVALIA_WINE_PREFIX=$(dirname "$installer")/wine-installer
export WINEPREFIX=$TREVALIA_WINE_PREFIX
wine() { "$here/wine-run.sh" "$@"; }
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
wineserver() { "${as_user[@]}" env WINEPREFIX="$TREVALIA_WINE_PREFIX" /usr/lib/wine/wineserver "$@" 2>/dev/null || true; }
[ -d "$TREVALIA_WINE_PREFIX" ] && wineserver -k && wineserver -w
rm -rf "$TREVALIA_WINE_PREFIX" "$TREVALIA_WINE_PREFIX-home"
fail() { echo "installer test ($mode): $*" >&2; exit 1; }

# The installed program must find nothing but what the installer put beside it.
export TREVALIA_QT_PREFIX=/nonexistent
drive=$TREVALIA_WINE_PREFIX/drive_c
wine cmd /c exit 0 > /dev/null 2>&1
user=$(ls "$drive/users" | grep -v -x -e Public -e root | head -n 1)
catalogue="$drive/users/$user/AppData/Roaming/Trevalia/Trevalia.abs"

# Whether a registry file, as Wine saved it when its server ended, lists Trevalia among the
# installed programs.
listed() { grep -qF '[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Trevalia]' "$1"; }

# try MODE SWITCH FOLDER MENU REGISTRY: installs with SWITCH, expecting the program in FOLDER
# (Windows path), its Start menu entry in the Start menu folder MENU and its entry among the
# installed programs in the REGISTRY file (system.reg for the machine, user.reg for the user).
try() {
    mode=$1
    local switch=$2 folder=$3 menu=$4 registry=$TREVALIA_WINE_PREFIX/$5
    local program="$drive/${folder#C:\\}"
    program=${program//\\//}
    rm -f "$catalogue"

    wine "Z:${installer//\//\\}" /S $switch
    wineserver -w
    [ -f "$program/Trevalia.exe" ] || fail "Trevalia.exe is not in $folder"
    [ -f "$program/platforms/qwindows.dll" ] || fail "the window system plugin is missing"
    [ -f "$menu/Trevalia.lnk" ] || fail "no Start menu entry"
    listed "$registry" || fail "not among the installed programs"
    echo "installed ($mode) in $folder: $(ls "$program" | tr '\n' ' ')"

    QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH= wine "$folder\\Trevalia.exe" > /dev/null 2>&1 &
    local started=$!
    for _ in $(seq 1 60); do
        [ -f "$catalogue" ] && break
        sleep 1
    done
    sleep 2
    kill "$started" 2>/dev/null || true
    wineserver -k
    [ -f "$catalogue" ] || fail "the installed program made no catalogue in %APPDATA%\\Trevalia"
    [ ! -f "$program/Trevalia.abs" ] || fail "the installed program put its catalogue beside itself"
    echo "started: catalogue $(du -h "$catalogue" | cut -f1) in %APPDATA%\\Trevalia"

    # As Windows starts it: the uninstaller copies itself to the temporary folder and runs from
    # there, so that it can remove itself too; the wait is for that copy.
    wine "$folder\\Desinstalar.exe" /S $switch
    wineserver -w
    [ ! -e "$program" ] || fail "the uninstaller left $(ls "$program")"
    [ ! -f "$menu/Trevalia.lnk" ] || fail "the Start menu entry is left"
    ! listed "$registry" || fail "still among the installed programs"
    [ -f "$catalogue" ] || fail "the uninstaller removed the catalogue"
    echo "uninstalled: the program is gone, the catalogue is kept"
}

try "for the machine" "" 'C:\Program Files\Trevalia' \
    "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs" system.reg
try "for the user" /CurrentUser "C:\\users\\$user\\AppData\\Local\\Programs\\Trevalia" \
    "$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs" user.reg
