#!/usr/bin/env bash
# Builds the browser version into dist/web/: the page, tavrin.js, tavrin.wasm, the two data
# packages (tavrin.data, tavrin-game.data) and the licences. Any static file server can host that folder.
# Usage: ports/web/build.sh        (JOBS: parallel jobs, default 2)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
scripts/install-deps.sh --web
# Debian's emcc finds its JavaScript modules there when Node is newer than Debian's own.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

build=build/web
. scripts/lib/cross-build.sh
cross_build web "$build" emcmake -- -DCMAKE_BUILD_TYPE=MinSizeRel
prefix=$(cat "$build/libs-prefix")

# The page, the manifest and the read-mes take the game's facts from facts.env: each @TAVRIN_KEY@
# stands for that fact, and a name that is no fact stops the build.
source scripts/lib/facts.sh
# Two more, made of facts: the board's colour as CSS writes it, and the read-mes' first line, the
# title with the version after the name.
IFS=, read -r red green blue <<<"$TAVRIN_BOARD_COLOUR"
# shellcheck disable=SC2034 # read by fill
printf -v TAVRIN_BOARD_HEX '#%02x%02x%02x' "$red" "$green" "$blue"
# shellcheck disable=SC2034 # read by fill
TAVRIN_VERSIONED_TITLE="$TAVRIN_NAME $TAVRIN_VERSION${TAVRIN_WINDOW_TITLE#"$TAVRIN_NAME"}"
mapfile -t facts < <(sed -n 's/^\([A-Z_]*\)=.*/TAVRIN_\1/p' facts.env)
facts+=(TAVRIN_BOARD_HEX TAVRIN_VERSIONED_TITLE)
fill() {
  local text name names
  text=$(<"$1")
  mapfile -t names < <(grep -o '@TAVRIN_[A-Z_]*@' "$1" | tr -d @ | sort -u)
  for name in "${names[@]}"; do
    [[ " ${facts[*]} " == *" $name "* ]] || { echo "build-web: $1: $name is not a fact" >&2; return 1; }
    text=${text//"@$name@"/"${!name}"}
  done
  printf '%s\n' "$text"
}

out=dist/web
rm -rf "$out"
mkdir -p "$out/licences"
fill ports/web/page/index.html >"$out/index.html"
fill ports/web/page/manifest.webmanifest >"$out/manifest.webmanifest"
# The page's scripts go out as one, boot.js, joined in the order index.html lists them: one
# request instead of one for each (bench/README.md, "Browser").
mapfile -t scripts < <(sed -n 's#^<script src="\([a-z]*\.js\)"></script>$#\1#p' ports/web/page/index.html)
(( ${#scripts[@]} > 0 )) || { echo "build-web: index.html lists no script" >&2; exit 1; }
{ echo "// ${scripts[*]} from ports/web/page, joined by ports/web/build.sh."
  (cd ports/web/page && cat "${scripts[@]}"); } >"$out/boot.js"
awk '/^<script src="[a-z]*\.js"><\/script>$/ { if (!joined) print "<script src=\"boot.js\"></script>"; joined = 1; next }
     { print }' "$out/index.html" >"$out/index.html.new"
mv "$out/index.html.new" "$out/index.html"
cp "$build"/tavrin.{js,wasm,data} "$build"/tavrin-game.data "$out/"
cp -r ports/web/page/icons "$out/"
# The read-mes are opened by whoever unzips the release, on Windows too: CR LF line ends.
for f in LISEZMOI.txt README.txt; do
  fill "ports/web/$f" | sed 's/$/\r/' >"$out/$f"
done
# A data package's id is a random UUID in this emscripten (only its unused IndexedDB cache reads
# it): one made from the package's digest gives the same tavrin.js for the same data. tavrin.js
# holds both packages' loaders, each id beside its package's size, which tells them apart.
for package in tavrin.data tavrin-game.data; do
  digest=$(sha256sum <"$out/$package")
  uuid="${digest:0:8}-${digest:8:4}-${digest:12:4}-${digest:16:4}-${digest:20:12}"
  size="\"remote_package_size\": *$(stat -c %s "$out/$package"), *\"package_uuid\": *\""
  [[ $(grep -Eo "${size}[0-9a-f-]*\"" "$out/tavrin.js" | wc -l) -eq 1 ]] ||
    { echo "build-web: tavrin.js does not hold one package_uuid for $package" >&2; exit 1; }
  sed -i -E "s/($size)[0-9a-f-]*\"/\1$uuid\"/" "$out/tavrin.js"
done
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
  awk -v name="$TAVRIN_NAME" 'BEGIN { print "<!doctype html>\n<html lang=\"fr\">\n<meta charset=\"utf-8\">\n<title>" name " - licences</title>\n<ul>" }
       { printf "<li><a href=\"%s\">%s</a>\n", $0, $0 }
       END { print "</ul>" }' >index.html)
# Last, once every file is in place: the service worker lists them all under the build's name.
echo "offline build: $(ports/web/offline.sh "$out")"
echo "dist/web:"
(cd "$out" && for f in tavrin.wasm tavrin.data tavrin-game.data tavrin.js index.html boot.js sw.js; do
  printf '  %-16s %9d bytes, %9d gzip\n' "$f" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
done
# What a first visit downloads: the offline copy's files, and the worker that keeps them.
read -ra left_out <<<"$TAVRIN_WEB_OFFLINE_LEAVES_OUT"
kept=()
for f in "${left_out[@]}"; do kept+=(! -path "./$f"); done
mapfile -t visit < <({ echo ./sw.js; find . -type f "${kept[@]}"; } | LC_ALL=C sort)
printf '  %-16s %9d bytes, %9d gzip\n' "a visit" "$(cat "${visit[@]}" | wc -c)" \
  "$(for f in "${visit[@]}"; do gzip -9c "$f" | wc -c; done | awk '{ s += $1 } END { print s }')")
