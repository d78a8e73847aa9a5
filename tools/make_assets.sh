#!/usr/bin/env bash
# Regenerates textures/*.png, fonts/arial.ttf and the web app's icons from pinned sources.
# Running it again on the same Debian release rewrites byte-identical files.
#
#   bash tools/make_assets.sh
#
# Needs the npm registry once per run (for the picture set) and, when
# something below is missing, root to apt-get install it.
set -euo pipefail

readonly emoji_package=emoji-datasource-google
readonly emoji_version=16.0.0
# Guards against a re-published tarball silently changing the pictures.
readonly emoji_sha256=fb5fd131b362aab7a55542d2a147a79708cce0a8b1c1bbacd470172708b5c438
readonly font_source=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

missing=()
for deb in fonts-liberation2 g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev; do
    dpkg-query -W -f='${Status}' "$deb" 2>/dev/null | grep -q 'install ok installed' || missing+=("$deb")
done
command -v npm >/dev/null && command -v node >/dev/null || missing+=(nodejs npm)
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    if [[ $(id -u) -ne 0 ]]; then
        echo "run as root, or install them first" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

echo "fetching $emoji_package@$emoji_version"
(cd "$work" && npm pack --silent "$emoji_package@$emoji_version" >/dev/null)
tarball="$work/$emoji_package-$emoji_version.tgz"
echo "$emoji_sha256  $tarball" | sha256sum --check --quiet
tar -xzf "$tarball" -C "$work" package/emoji.json package/img/google/64

read -ra sdl_flags <<<"$(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)"
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic "$repo/tools/make_assets.cpp" -o "$work/make_assets" \
    "${sdl_flags[@]}"

# Every face must name an image the set really ships for Google's style.
"$work/make_assets" --list >"$work/faces.txt"
node -e '
    const fs = require("fs");
    const shipped = new Set(require(process.argv[1]).filter(e => e.has_img_google).map(e => e.image));
    const wanted = fs.readFileSync(process.argv[2], "utf8").trim().split("\n");
    const absent = wanted.filter(f => !shipped.has(f));
    const twice = wanted.filter((f, i) => wanted.indexOf(f) !== i);
    if (absent.length || twice.length) {
        console.error("not in the set:", absent.join(" ") || "-", "| listed twice:", twice.join(" ") || "-");
        process.exit(1);
    }' "$work/package/emoji.json" "$work/faces.txt"

mkdir -p "$repo/fonts" "$repo/textures" "$work/out"
install -m 644 "$font_source" "$repo/fonts/arial.ttf"

# Write into a scratch folder first so a failed run leaves textures/ intact.
SDL_VIDEODRIVER=dummy "$work/make_assets" "$work/package/img/google/64" "$repo/fonts/arial.ttf" "$work/out"
install -m 644 "$work"/out/*.png "$repo/textures/"
# The web app's icons need no picture set: they are drawn at each size.
mkdir -p "$work/icons" "$repo/ports/web/page/icons"
"$work/make_assets" --icons "$work/icons"
install -m 644 "$work"/icons/*.png "$repo/ports/web/page/icons/"

echo "wrote $(find "$work/out" -name '*.png' | wc -l) images to textures/ and fonts/arial.ttf"
(cd "$repo" && sha256sum textures/*.png fonts/arial.ttf ports/web/page/icons/*.png | LC_ALL=C sort -k2 | sha256sum | sed "s/ .*/  (digest of all outputs)/")
