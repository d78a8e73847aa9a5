#!/usr/bin/env bash
# Rewrites ports/linux/icons/tavrin-{32,48,128}.png from the icon picture of facts.env
# (textures/ICON_PICTURE.png, which is the 64x64 icon itself).
# Same ImageMagick, same bytes: fixed filter, no metadata, no timestamps.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$repo/scripts/lib/facts.sh"
for size in 32 48 128; do
  # /usr/bin/convert: a stand-in convert may shadow ImageMagick's on PATH.
  /usr/bin/convert "$repo/textures/$TAVRIN_ICON_PICTURE.png" -strip -filter Lanczos -resize "${size}x${size}" \
    -define png:exclude-chunks=date,time,tIME "PNG32:$repo/ports/linux/icons/tavrin-$size.png"
done
