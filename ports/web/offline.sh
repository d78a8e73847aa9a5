#!/usr/bin/env bash
# Writes DIR/sw.js, the service worker that keeps a web build for offline play: every file of
# DIR, with its SHA-256, and the build's name, a digest of those names and contents only (sorted,
# no dates), so that the same files always give the same name and any change gives a new one.
# What facts.env's WEB_OFFLINE_LEAVES_OUT lists stays out: the worker itself, and the read-mes,
# which are for whoever unpacks the zip, not for the page.
# Usage: ports/web/offline.sh DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:?usage: ports/web/offline.sh DIR}
template=$root/ports/web/page/sw.js
source "$root/scripts/lib/facts.sh"
read -ra left_out <<<"$TAVRIN_WEB_OFFLINE_LEAVES_OUT"
kept=()
for f in "${left_out[@]}"; do kept+=(! -path "./$f"); done

listing=$(cd "$dir" && find . -type f "${kept[@]}" \
  -printf '%P\n' | LC_ALL=C sort | while IFS= read -r f; do sha256sum -- "$f"; done)
[[ -n $listing ]] || { echo "web-offline: no files in $dir" >&2; exit 1; }
build=$(printf '%s\n' "$listing" | sha256sum | cut -c1-16)
# sha256sum prints 64 hex digits, two spaces, then the name.
files=$(printf '%s\n' "$listing" | awk '{ printf "\n  [\"%s\", \"%s\"],", substr($0, 67), $1 }')

# Exactly the two lines of the template, or the template has changed under us.
[[ $(grep -c -e "^const BUILD = 'unbuilt';\$" -e '^const FILES = \[\];$' "$template") == 2 ]] ||
  { echo "web-offline: $template lacks its BUILD and FILES lines" >&2; exit 1; }
BUILD=$build FILES=$files awk '
  $0 == "const BUILD = '\''unbuilt'\'';" { print "const BUILD = '\''" ENVIRON["BUILD"] "'\'';"; next }
  $0 == "const FILES = [];" { print "const FILES = [" ENVIRON["FILES"] "\n];"; next }
  { print }' "$template" >"$dir/sw.js"
echo "$build"
