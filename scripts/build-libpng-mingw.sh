#!/bin/bash
# Builds a static libpng 1.6 for x86_64-w64-mingw32 from Debian's source package and installs
# it into DEST (headers, libpng16.a, CMake-findable). Debian has no mingw libpng package.
# Runs as root on Debian 12; installs what it needs with apt-get.
#   scripts/build-libpng-mingw.sh DEST
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DEST" >&2; exit 2; }
. "$(dirname "$0")/deb-source.sh"
build_for_mingw libpng1.6 "$1" include/png.h lib/libpng16.a -- \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
