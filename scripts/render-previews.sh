#!/usr/bin/env bash
# Writes the shipped themes, Themes/NAME.prefs, from their designs (tools/theme_kit/palettes.cpp)
# through the product's own save, then draws each one's preview, Themes/NAME.png, with
# tools/preview_render: DejaVu Sans Mono and DejaVu Sans stand in for the themes' Windows fonts.
# The same theme and font files give the same bytes, so a file only changes when its design or
# the drawing does. VS Code's themes that Huebox ships are fetched from the npm registry
# (tests/import/fetch_vscode_themes.sh, into the folder the tests use) and converted by the
# product's own import. Then redraws the README's contact sheet of them, docs/themes.png.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake --preset linux >/dev/null
cmake --build --preset linux -j 8 --target make_themes render_preview
vscode=build/linux/tests/vscode-themes
tests/import/fetch_vscode_themes.sh "$vscode"
mkdir -p Themes
build/linux/tools/theme_kit/make_themes Themes "$vscode"
fonts=$(sed -n 's/^HUEBOX_PREVIEW_FONT_DIR:PATH=//p' build/linux/CMakeCache.txt)
for theme in Themes/*.prefs; do
  build/linux/tools/preview_render/render_preview "$theme" "$fonts/DejaVuSansMono.ttf" \
    "$fonts/DejaVuSans.ttf" "${theme%.prefs}.png"
  echo "${theme%.prefs}.png"
done
scripts/make-theme-sheet.sh
