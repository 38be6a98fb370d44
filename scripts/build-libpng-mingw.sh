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

. /etc/os-release
suite=$VERSION_CODENAME
main_sources=/etc/apt/sources.list.d/debian.sources
src_sources=/etc/apt/sources.list.d/huebox-deb-src.sources

have_deb_src() {
    apt-get indextargets --no-release-info --format '$(RELEASE)' 'Created-By: Sources' |
        grep -qx "$suite"
}

# Writes a deb-src twin of the first "deb" entry of the main sources file that carries this
# suite, keeping its URIs, Suites, Components and Signed-By (including a multi-line key).
write_deb_src_entry() {
    awk -v suite="$suite" '
        BEGIN { RS = ""; FS = "\n" }
        done { next }
        {
            types = 0; suites = 0
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^Types:/ && (" " substr($i, 7) " ") ~ / deb /) types = 1
                if ($i ~ /^Suites:/ && (" " substr($i, 8) " ") ~ (" " suite " ")) suites = 1
            }
            if (!types || !suites) next
            print "Types: deb-src"
            keep = 0
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^[ \t]/) { if (keep) print $i; continue }
                keep = ($i ~ /^(URIs|Suites|Components|Signed-By):/)
                if (keep) print $i
            }
            done = 1
        }
        END { exit done ? 0 : 1 }
    ' "$main_sources" >"$src_sources.tmp" || {
        rm -f "$src_sources.tmp"
        echo "$0: no deb entry for $suite in $main_sources" >&2
        exit 1
    }
    mv "$src_sources.tmp" "$src_sources"
}

needed=(dpkg-dev cmake ninja-build gcc-mingw-w64-x86-64 libz-mingw-w64-dev)
missing=()
for pkg in "${needed[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$pkg")
done

if ! have_deb_src; then
    write_deb_src_entry
fi
# One update covers both a new deb-src entry and the packages; the Sources index may also just
# never have been fetched.
if [ ${#missing[@]} -gt 0 ] || ! apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Package:'; then
    apt-get update
fi
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d /tmp/huebox-libpng.XXXXXX)
trap 'rm -rf "$work"' EXIT

cd "$work"
# The sandbox user _apt cannot write into the private temp folder.
apt-get source --download-only -o APT::Sandbox::User=root libpng1.6 >/dev/null
# apt already checked the files against the signed Sources index.
dpkg-source --no-check -x ./libpng1.6_*.dsc src >/dev/null

cmake -S src -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$dest" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON >/dev/null
cmake --build build
cmake --install build >/dev/null

echo "libpng for mingw installed in $dest"
