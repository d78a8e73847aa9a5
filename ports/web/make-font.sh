#!/usr/bin/env bash
# Writes ports/web/arial.ttf, the browser build's font: fonts/arial.ttf cut down to the characters
# French text can use, hinting and kerning kept, so that every text draws exactly as with the whole
# font (tests/data/data_files_test.cpp compares them) for a much smaller download. The font's
# licence reserves its names for the original: the cut-down copy is renamed.
# Running it again with the same fonttools rewrites the same bytes.
#
#   bash ports/web/make-font.sh
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# Debian's Python, whatever else is first on PATH: fonttools comes from Debian's package.
python=/usr/bin/python3
if ! "$python" -c 'import fontTools' 2>/dev/null; then
  [[ $(id -u) -eq 0 ]] || { echo "install python3-fonttools first" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends python3-fonttools
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ASCII, Latin-1, and what French typography adds: œ Œ Ÿ, apostrophe and quotes, dashes, the
# ellipsis, the euro, and the narrow no-break space. SDL_ttf kerns from the old kern table: keep it.
unicodes=U+0020-007E,U+00A0-00FF,U+0152-0153,U+0178,U+2013-2014,U+2018-201E,U+2026,U+202F,U+20AC
"$python" -m fontTools.subset "$repo/fonts/arial.ttf" --unicodes="$unicodes" --output-file="$work/subset.ttf" \
  --layout-features='*' --legacy-kern --hinting --no-recalc-timestamp
"$python" - "$work/subset.ttf" "$repo/ports/web/arial.ttf" <<'PY'
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1], recalcTimestamp=False)
names = font["name"]
# Family, full name, PostScript name, unique id, and the typographic family if present.
new = {1: "Tavrin Web Sans", 3: "Tavrin Web Sans Regular", 4: "Tavrin Web Sans",
       6: "TavrinWebSans-Regular", 16: "Tavrin Web Sans"}
for record in names.names:
    if record.nameID in new:
        record.string = new[record.nameID]
    elif record.nameID == 10:
        record.string = "Liberation Sans Regular cut down to French characters for Tavrin's web build."
font.save(sys.argv[2], reorderTables=True)
PY
echo "wrote ports/web/arial.ttf: $(stat -c %s "$repo/ports/web/arial.ttf") bytes, $(gzip -9c "$repo/ports/web/arial.ttf" | wc -c) gzipped"
