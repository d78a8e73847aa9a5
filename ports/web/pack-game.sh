#!/usr/bin/env bash
# Packs the files only a game opens into DATA with Emscripten's file packager, and writes its
# loader into JS as a function, Module.loadGameFiles, for tavrin.js to carry (web.cmake links it
# in with --pre-js): the page calls it once it has downloaded DATA (download.js), and the loader
# then asks Module.getPreloadedPackage for the bytes and puts the files in the file system.
# Usage: ports/web/pack-game.sh FILE_PACKAGER DATA JS SOURCE@NAME...
set -euo pipefail
packager=${1:?usage: pack-game.sh FILE_PACKAGER DATA JS SOURCE@NAME...}
data=${2:?}
js=${3:?}
shift 3
(($# > 0)) || { echo "pack-game: no files" >&2; exit 1; }
# --from-emcc: the loader goes into emcc's output, which declares Module itself.
"$packager" "$data" --from-emcc --no-node --js-output="$js.loader" --preload "$@"
{ echo 'Module.loadGameFiles = function () {'; cat "$js.loader"; echo '};'; } >"$js.new"
rm "$js.loader"
mv "$js.new" "$js"
