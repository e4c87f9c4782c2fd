#!/usr/bin/env bash
# Installs, from Debian's packages, what the Windows build, its tests under Wine and its installer need.
set -euo pipefail

packages=(
    cmake ninja-build qt6-base-dev qt6-base-dev-tools
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    tcl googletest dpkg-dev
    wine64 fonts-dejavu-core nsis xvfb openbox xauth
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
