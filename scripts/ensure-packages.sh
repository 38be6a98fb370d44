# Sourced by the set-up scripts: installs the Debian packages that are missing, and only those.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# What building natively and cross-building for Windows need.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev libinih-dev libyaml-dev rapidjson-dev g++-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev
  libfreetype-dev fonts-dejavu-core)
# What the fuzz targets need: clang with libFuzzer and the sanitizers.
FUZZ_PACKAGES=(clang libclang-rt-dev)
# What the benchmarks need beyond the build: Debian's stb_image_resize (v1) as a peer of the
# preview shrink, and jq for the store's table.
BENCH_PACKAGES=(libstb-dev jq)
# What running the Windows exe, and unzipping its release, need.
WINE_PACKAGES=(wine wine64 fonts-wine xvfb xauth imagemagick x11-utils unzip)
