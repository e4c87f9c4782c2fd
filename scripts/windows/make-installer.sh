#!/usr/bin/env bash
# Makes the Windows installer build/windows/Trevalia-<version>-setup.exe from the Windows build:
# the program with the Qt DLLs and plugins it needs (what windeployqt would copy) and the
# MinGW runtime, packed by NSIS.
set -euo pipefail
build=$(cd "$1" && pwd)
qt=$2
here=$(cd "$(dirname "$0")" && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
stage=$build/installer-stage
rm -rf "$stage"
mkdir -p "$stage"/{platforms,styles,imageformats,tls}

cp "$build/app/Trevalia.exe" "$stage/"
x86_64-w64-mingw32-strip "$stage/Trevalia.exe"
for module in Core Gui Widgets Network; do
    cp "$qt/bin/Qt6$module.dll" "$stage/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$qt/plugins/imageformats/"{qico,qgif,qjpeg}.dll "$stage/imageformats/"
cp "$qt/plugins/tls/"{qschannelbackend,qcertonlybackend}.dll "$stage/tls/"
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
cp "$runtime/libgcc_s_seh-1.dll" "$runtime/libstdc++-6.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"

installer=$build/Trevalia-$version-setup.exe
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$installer" "$here/installer.nsi"
echo "Installer: $installer ($(du -h "$installer" | cut -f1))"
