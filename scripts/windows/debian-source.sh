#!/usr/bin/env bash
# Unpacks Debian's source of a package into the current folder (apt-get source), first adding
# deb-src lines beside the machine's deb lines when it has none.
set -euo pipefail
package=$1

if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            > /etc/apt/sources.list.d/trevalia-deb-src.sources
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/trevalia-deb-src.list
    fi
    apt-get update -qq
fi
apt-get source -qq "$package"
