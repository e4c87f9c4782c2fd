#!/usr/bin/env bash
# Prints the folder of Debian's source of a package, unpacking it into the given folder first
# (apt-get source) when it is not there yet, and adding deb-src lines beside the machine's deb
# lines when it has none.
#   debian-source.sh PACKAGE FOLDER
set -euo pipefail
package=$1
mkdir -p "$2"
cd "$2"

if ! ls -d "$package"-*/ > /dev/null 2>&1; then
    if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
                > /etc/apt/sources.list.d/trevalia-deb-src.sources
        else
            sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/trevalia-deb-src.list
        fi
        apt-get update -qq >&2
    fi
    apt-get source -qq "$package" >&2
fi
echo "$PWD/$(ls -d "$package"-*/ | head -n 1)"
