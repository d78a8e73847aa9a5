#!/usr/bin/env bash
# Builds the browser version into dist/web/: the page, tavrin.js, tavrin.wasm, tavrin.data and
# the licences. Any static file server can host that folder.
# Usage: ports/web/build.sh        (JOBS: parallel jobs, default 2)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
scripts/install-deps.sh --web
# Debian's emcc finds its JavaScript modules there when Node is newer than Debian's own.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

prefix=$(scripts/build-libs web)
build=build/web
# A new library prefix (another key) must not meet CMake's cached paths to the old one.
if [[ "$(cat "$build/libs-prefix" 2>/dev/null || true)" != "$prefix" ]]; then
  rm -rf "$build"
  mkdir -p "$build"
  echo "$prefix" > "$build/libs-prefix"
fi
nice -n 10 emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DTAVRIN_WERROR="${TAVRIN_WERROR:-OFF}" >/dev/null
nice -n 10 cmake --build "$build" -j"${JOBS:-2}"

out=dist/web
rm -rf "$out"
mkdir -p "$out/licences"
version=$(sed -n 's/^project(tavrin VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
sed "s/@TAVRIN_VERSION@/$version/g" ports/web/page/index.html >"$out/index.html"
cp ports/web/page/{boot.js,manifest.webmanifest} "$build"/tavrin.{js,wasm,data} "$out/"
cp -r ports/web/page/icons "$out/"
# The read-mes are opened by whoever unzips the release, on Windows too: CR LF line ends.
for f in LISEZMOI.txt README.txt; do
  sed -e "s/@TAVRIN_VERSION@/$version/g" -e 's/$/\r/' "ports/web/$f" >"$out/$f"
done
# The data package's id is a random UUID in this emscripten (only its unused IndexedDB cache reads
# it): one made from the data's digest gives the same tavrin.js for the same data.
digest=$(sha256sum <"$out/tavrin.data")
uuid="${digest:0:8}-${digest:8:4}-${digest:12:4}-${digest:16:4}-${digest:20:12}"
[[ $(grep -o '"package_uuid": *"[0-9a-f-]*"' "$out/tavrin.js" | wc -l) -eq 1 ]] ||
  { echo "build-web: tavrin.js does not hold one package_uuid" >&2; exit 1; }
sed -i -E "s/(\"package_uuid\": *\")[0-9a-f-]*\"/\1$uuid\"/" "$out/tavrin.js"
mkdir -p "$out/licences/tavrin"
{ printf '%s\n' "In this browser build, fonts/arial.ttf is Liberation Sans cut down to the characters" \
    "of French text (ports/web/make-font.sh) and renamed \"Tavrin Web Sans\", as the licence below" \
    "asks of modified versions; the licence applies to it unchanged." ""; cat fonts/LICENSE; } \
  >"$out/licences/tavrin/font.txt"
cp textures/LICENSE "$out/licences/tavrin/pictures.txt"
cp textures/LICENSE-APACHE-2.0 "$out/licences/tavrin/pictures-apache-2.0.txt"
for lib in SDL2 SDL2_image SDL2_ttf freetype stb_image; do
  [[ -d "$prefix/share/licenses/$lib" ]] || { echo "build-web: no licence for $lib" >&2; exit 1; }
  cp -r "$prefix/share/licenses/$lib" "$out/licences/"
done
# Not every server lists a folder: the page's link to licences/ lands on this list. The list
# leaves itself out: its file is created while find runs, and would be listed or not by chance.
(cd "$out/licences" && find . -type f ! -path ./index.html -printf '%P\n' | LC_ALL=C sort |
  awk 'BEGIN { print "<!doctype html>\n<html lang=\"fr\">\n<meta charset=\"utf-8\">\n<title>Tavrin - licences</title>\n<ul>" }
       { printf "<li><a href=\"%s\">%s</a>\n", $0, $0 }
       END { print "</ul>" }' >index.html)
# Last, once every file is in place: the service worker lists them all under the build's name.
echo "offline build: $(ports/web/offline.sh "$out")"
echo "dist/web:"
(cd "$out" && for f in tavrin.wasm tavrin.data tavrin.js index.html boot.js sw.js; do
  printf '  %-12s %9d bytes, %9d gzip\n' "$f" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
done
# What a first visit downloads, the offline copy included: all but the read-mes.
mapfile -t visit < <(find . -type f ! -path ./LISEZMOI.txt ! -path ./README.txt | LC_ALL=C sort)
printf '  %-12s %9d bytes, %9d gzip\n' "a visit" "$(cat "${visit[@]}" | wc -c)" \
  "$(for f in "${visit[@]}"; do gzip -9c "$f" | wc -c; done | awk '{ s += $1 } END { print s }')")
