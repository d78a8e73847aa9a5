#!/usr/bin/env bash
# Rewrites ports/windows/tavrin.ico, Tavrin.exe's icon, from textures/5.png: 16, 32, 48 and 64
# pixels. Same ImageMagick, same bytes: fixed filter, no metadata.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# /usr/bin/convert: a stand-in convert may shadow ImageMagick's on PATH.
/usr/bin/convert "$repo/textures/5.png" -strip -filter Lanczos -define icon:auto-resize=64,48,32,16 \
  "$repo/ports/windows/tavrin.ico"
