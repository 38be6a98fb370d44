#!/bin/bash
# Draws the program icon, resources/huebox.ico: a dark rounded box holding three overlapping
# colour discs, at 16, 32, 48 and 256 pixels (Explorer's large views show the 256 one). Re-run only when the picture should change; the .ico
# is kept in the repository so that builds need no ImageMagick.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v convert >/dev/null; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends imagemagick
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Drawn once large on a 256 grid, then scaled down, so every size keeps the same shapes.
convert -size 256x256 xc:none \
    -fill '#2b3140' -stroke '#10131a' -strokewidth 8 -draw 'roundrectangle 8,8 247,247 44,44' \
    -stroke none \
    -fill '#e8433acc' -draw 'circle 128,94 128,30' \
    -fill '#2fb35acc' -draw 'circle 92,158 92,94' \
    -fill '#3a7be8cc' -draw 'circle 164,158 164,94' \
    -define png:exclude-chunks=date,time "$work/256.png"

for size in 16 32 48; do
    convert "$work/256.png" -filter Lanczos -resize ${size}x${size} \
        -define png:exclude-chunks=date,time "$work/$size.png"
done
# ImageMagick keeps the 256 image PNG-compressed, as Windows expects, and the small ones bitmaps.
convert "$work/16.png" "$work/32.png" "$work/48.png" "$work/256.png" "$repo/resources/huebox.ico"
