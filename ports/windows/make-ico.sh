#!/usr/bin/env bash
# Rewrites ports/windows/tavrin.ico, Tavrin.exe's icon, from the icon picture (ICON_PICTURE in
# facts.env): 16, 32, 48 and 64 pixels. Same ImageMagick, same bytes: fixed filter, no metadata.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$repo/scripts/lib/facts.sh"
# /usr/bin/convert: a stand-in convert may shadow ImageMagick's on PATH.
/usr/bin/convert "$repo/textures/$TAVRIN_ICON_PICTURE.png" -strip -filter Lanczos \
  -define icon:auto-resize=64,48,32,16 "$repo/ports/windows/tavrin.ico"
