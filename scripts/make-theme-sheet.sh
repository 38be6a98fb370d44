#!/usr/bin/env bash
# Draws docs/themes.png, the README's contact sheet of the shipped themes: every preview,
# Themes/NAME.png, shrunk to 256 px wide, three to a row, each labelled with its name. A
# 256-colour PNG keeps the repository small.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages imagemagick fonts-dejavu-core
# One order on every machine: names with blanks, "+" and "(" sort alike only in the C locale.
export LC_ALL=C
montage -label '%t' Themes/*.png -tile 3x -geometry 256x144+8+6 -font DejaVu-Sans \
  -pointsize 13 -background white -depth 8 +set date:create +set date:modify -strip \
  PNG8:docs/themes.png
echo docs/themes.png
