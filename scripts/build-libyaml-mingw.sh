#!/bin/bash
# Builds a static libyaml for x86_64-w64-mingw32 from Debian's source package and installs it
# into DEST (yaml.h, libyaml.a). Debian has no mingw libyaml package.
# Runs as root on Debian 12; installs what it needs with apt-get.
#   scripts/build-libyaml-mingw.sh DEST
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DEST" >&2; exit 2; }
. "$(dirname "$0")/deb-source.sh"
build_for_mingw libyaml "$1" include/yaml.h lib/libyaml.a -- \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
