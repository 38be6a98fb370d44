#!/usr/bin/env bash
# Draws Themes/NAME.png for every Themes/NAME.prefs with tools/preview_render, DejaVu Sans Mono
# and DejaVu Sans standing in for the themes' Windows fonts. The same theme and font files give
# the same bytes, so a preview only changes when its theme or the drawing does.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake --preset linux >/dev/null
cmake --build --preset linux -j 8 --target render_preview
fonts=$(sed -n 's/^HUEBOX_PREVIEW_FONT_DIR:PATH=//p' build/linux/CMakeCache.txt)
for theme in Themes/*.prefs; do
  build/linux/tools/preview_render/render_preview "$theme" "$fonts/DejaVuSansMono.ttf" \
    "$fonts/DejaVuSans.ttf" "${theme%.prefs}.png"
  echo "${theme%.prefs}.png"
done
