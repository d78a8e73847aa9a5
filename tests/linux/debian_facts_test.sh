#!/usr/bin/env bash
# debian/ as dpkg reads it, against facts.env and the AppStream file: the newest changelog
# entry's upstream version, the game's and its maker's names, the home page. dpkg reads these
# files as they stand, so they are written out there and checked here.
# Usage: debian_facts_test.sh SOURCE_DIR
set -euo pipefail
debian=$1/debian
. "$1/scripts/lib/facts.sh"

changelog() { dpkg-parsechangelog -l "$debian/changelog" -S "$1"; }
# A field of the first paragraph of a debian/ file that has it.
field() { sed -n "s/^$2: *//p" "$debian/$1" | head -n 1; }
name_of() { echo "${1%% <*}"; }

version=$(changelog Version)
upstream=${version#*:}
upstream=${upstream%-*}
homepage=$(sed -n 's:.*<url type="homepage">\(.*\)</url>.*:\1:p' "$1/ports/linux/tavrin.metainfo.xml.in")

# What each place says, and what it must say.
checks=(
  "changelog's newest version, less epoch and revision ($version)|$upstream|$TAVRIN_VERSION"
  "changelog's newest maintainer|$(name_of "$(changelog Maintainer)")|$TAVRIN_ORGANISATION"
  "control's Maintainer|$(name_of "$(field control Maintainer)")|$TAVRIN_ORGANISATION"
  "control's long Description, first word|$(sed -n '/^Description:/{n;s/^ \([^ ]*\).*/\1/p;q}' "$debian/control")|$TAVRIN_NAME"
  "copyright's Upstream-Name|$(field copyright Upstream-Name)|$TAVRIN_NAME"
  "copyright's Upstream-Contact|$(name_of "$(field copyright Upstream-Contact)")|$TAVRIN_ORGANISATION"
  "control's Homepage|$(field control Homepage)|$homepage"
  "copyright's Source|$(field copyright Source)|$homepage"
)
failed=0
for check in "${checks[@]}"; do
  IFS='|' read -r what got want <<<"$check"
  if [[ -z $want || $got != "$want" ]]; then
    echo "FAIL: debian/$what is '$got', not '$want'" >&2
    failed=1
  fi
done
((failed == 0)) || exit 1
echo "debian/: version $version, names and home page as facts.env and the AppStream file have them"
