#!/usr/bin/env bash
# The program as a screen reader sees it: started on Xvfb with openbox and accessibility on,
# its windows read through AT-SPI by atspi-check.py. Exits 77 (skipped) without the pieces.
#   tests/desktop/accessibility.sh PROGRAM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
command -v dbus-run-session >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ] \
    && /usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "skipped: needs dbus, at-spi2-core and python3-pyatspi"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
exec "$here/../support/with-desktop.sh" dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    sleep 1
    run() { HOME="$1" XDG_RUNTIME_DIR="$1" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2" --nueva-instancia --database "$1/Trevalia.abs" & }
    # A first start makes the catalogue; a favourite link goes in before the second.
    run "$1" "$2"
    for _ in $(seq 1 50); do [ -s "$1/Trevalia.abs" ] && break; sleep 0.2; done
    sleep 1
    kill $! && wait $! 2>/dev/null
    /usr/bin/python3 -c "import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); db.execute(\"INSERT INTO direcciones (titulo, direccion, prioridad, tipo, nicono) VALUES (\x27DIARIO\x27, \x27https://elpais.com\x27, \x27500\x27, \x27F\x27, 1)\"); db.commit()" "$1/Trevalia.abs"
    run "$1" "$2"
    program=$!
    /usr/bin/python3 "$3"
    result=$?
    kill $program 2>/dev/null
    exit $result' accessibility "$work" "$program" "$here/atspi-check.py"
