#!/bin/bash
# Draws the program icon, resources/huebox.ico: a dark rounded box holding three overlapping
# colour discs, at 16, 32 and 48 pixels. Re-run only when the picture should change; the .ico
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
    "$work/big.png"

for size in 16 32 48; do
    convert "$work/big.png" -filter Lanczos -resize ${size}x${size} \
        -define png:exclude-chunks=date,time "$work/$size.png"
done
convert "$work/16.png" "$work/32.png" "$work/48.png" "$repo/resources/huebox.ico"
