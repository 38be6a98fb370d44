#!/bin/bash
# Builds a static libpng 1.6 for x86_64-w64-mingw32 from Debian's source package and installs
# it into DEST (headers, libpng16.a, CMake-findable). Debian has no mingw libpng package.
# Runs as root on Debian 12; installs what it needs with apt-get.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 DEST" >&2
    exit 2
fi
dest=$1
repo=$(cd "$(dirname "$0")/.." && pwd)

if [ -f "$dest/include/png.h" ] && [ -f "$dest/lib/libpng16.a" ]; then
    exit 0
fi

. "$repo/scripts/deb-source.sh"
work=$(mktemp -d /tmp/huebox-libpng.XXXXXX)
trap 'rm -rf "$work"' EXIT
fetch_deb_source libpng1.6 "$work/src"
cd "$work"

cmake -S src -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$dest" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON >/dev/null
cmake --build build
cmake --install build >/dev/null

echo "libpng for mingw installed in $dest"
