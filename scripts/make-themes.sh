#!/usr/bin/env bash
# Writes the shipped themes, Themes/*.prefs, from their designs in tools/theme_kit/palettes.cpp.
# Run it after changing a design, then scripts/render-previews.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake --preset linux >/dev/null
cmake --build --preset linux -j 8 --target make_themes
mkdir -p Themes
build/linux/tools/theme_kit/make_themes Themes
