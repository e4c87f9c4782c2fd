#!/usr/bin/env bash
# Runs a test program on a real X server with a window manager (Xvfb and openbox), where focus
# moves between windows as on a desktop. Exits 77 (skipped) where neither is installed.
set -uo pipefail
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "skipped: needs Xvfb and openbox"; exit 77; }
for display in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
done
Xvfb ":$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $manager $server 2>/dev/null; wait 2>/dev/null' EXIT
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
DISPLAY=":$display" openbox >/dev/null 2>&1 &
manager=$!
sleep 1
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
