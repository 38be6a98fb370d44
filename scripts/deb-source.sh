# Sourced by the mingw dependency builds: builds a Debian source package for mingw, setting up
# the deb-src entry it needs and installing the build tools that are missing.
# Runs as root on Debian 12.

# fetch_deb_source PACKAGE DIR: unpacks the suite's source package PACKAGE into DIR (new).
fetch_deb_source() {
    local package=$1 dir=$2
    . /etc/os-release
    local suite=$VERSION_CODENAME
    local main_sources=/etc/apt/sources.list.d/debian.sources
    local src_sources=/etc/apt/sources.list.d/huebox-deb-src.sources

    local needed=(dpkg-dev cmake ninja-build gcc-mingw-w64-x86-64 libz-mingw-w64-dev)
    local missing=() pkg
    for pkg in "${needed[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done

    if ! apt-get indextargets --no-release-info --format '$(RELEASE)' 'Created-By: Sources' |
        grep -qx "$suite"; then
        # A deb-src twin of the first "deb" entry of the main sources file that carries this
        # suite, keeping its URIs, Suites, Components and Signed-By (including a multi-line key).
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
    fi
    # One update covers both a new deb-src entry and the packages; the Sources index may also
    # just never have been fetched.
    if [ ${#missing[@]} -gt 0 ] || ! apt-cache showsrc "$package" 2>/dev/null | grep -q '^Package:'; then
        apt-get update
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi

    mkdir -p "$dir.download"
    # The sandbox user _apt cannot write into a private temp folder.
    (cd "$dir.download" &&
        apt-get source --download-only -o APT::Sandbox::User=root "$package" >/dev/null)
    # apt already checked the files against the signed Sources index.
    dpkg-source --no-check -x "$dir.download/${package}_"*.dsc "$dir" >/dev/null
}

# build_for_mingw PACKAGE DEST MARKER... -- CMAKE_ARGS...: builds the source package PACKAGE
# with CMake for x86_64-w64-mingw32, Release, and installs it into DEST, unless every MARKER
# (a path under DEST) is already there. Run from a script in scripts/.
build_for_mingw() {
    local package=$1 dest=$2 have=1 repo
    shift 2
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        [ -f "$dest/$1" ] || have=0
        shift
    done
    shift
    [ $have = 1 ] && return 0

    repo=$(cd "$(dirname "$0")/.." && pwd)
    work=$(mktemp -d "/tmp/huebox-$package.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    fetch_deb_source "$package" "$work/src"
    cmake -S "$work/src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$dest" "$@" >/dev/null
    cmake --build "$work/build"
    cmake --install "$work/build" >/dev/null
    echo "$package for mingw installed in $dest"
}
