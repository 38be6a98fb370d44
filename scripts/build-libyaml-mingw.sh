#!/bin/bash
# Builds a static libyaml for x86_64-w64-mingw32 from Debian's source package and installs it
# into DEST (yaml.h, libyaml.a). Debian has no mingw libyaml package.
# Runs as root on Debian 12; installs what it needs with apt-get.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 DEST" >&2
    exit 2
fi
dest=$1
repo=$(cd "$(dirname "$0")/.." && pwd)

if [ -f "$dest/include/yaml.h" ] && [ -f "$dest/lib/libyaml.a" ]; then
    exit 0
fi

. "$repo/scripts/deb-source.sh"
work=$(mktemp -d /tmp/huebox-libyaml.XXXXXX)
trap 'rm -rf "$work"' EXIT
fetch_deb_source libyaml "$work/src"
cd "$work"

cmake -S src -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$dest" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build
cmake --install build >/dev/null

echo "libyaml for mingw installed in $dest"
