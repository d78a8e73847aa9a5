#!/usr/bin/env bash
# scripts/check-release --compare on small releases: it passes only when every artefact is the
# same, and for one that differs it names the member at fault, or says that only the packing
# differs. What `./test.sh`'s last step reports rests on it.
# Usage: compare_test.sh SOURCE_DIR
set -euo pipefail
check=$1/scripts/check-release
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TZ=UTC

# A release of three artefacts: a zip of two files, a gzipped tarball, a plain file.
mine=$tmp/mine
mkdir -p "$mine" "$tmp/src/game"
printf 'first\n' >"$tmp/src/game/a.txt"
printf 'second\n' >"$tmp/src/game/b.txt"
touch -d @1700000000 "$tmp/src/game" "$tmp/src/game/a.txt" "$tmp/src/game/b.txt"
(cd "$tmp/src" && zip -q -X game.zip game/a.txt game/b.txt && mv game.zip "$mine/")
tar -C "$tmp/src" --owner=0 --group=0 -cf - game | gzip -9n >"$mine/game.tar.gz"
printf 'Version: 1\n' >"$mine/game.dsc"
(cd "$mine" && sha256sum -- game.* >SHA256SUMS)

# Each case changes a copy of the release; the output must hold the lines it names, in order.
same() { :; }
zip_member_changed() {
  printf 'SECOND\n' >"$tmp/src/game/b.txt"
  touch -d @1700000000 "$tmp/src/game/b.txt"
  rm "$theirs/game.zip"
  (cd "$tmp/src" && zip -q -X "$theirs/game.zip" game/a.txt game/b.txt)
}
tar_member_time_changed() {
  touch -d @1700000001 "$tmp/src/game/a.txt"
  tar -C "$tmp/src" --owner=0 --group=0 -cf - game | gzip -9n >"$theirs/game.tar.gz"
}
gzip_header_only() {
  gunzip -c "$mine/game.tar.gz" >"$tmp/game.tar"
  touch -d @1700000099 "$tmp/game.tar"
  gzip -9 -c "$tmp/game.tar" >"$theirs/game.tar.gz"
  cmp -s "$mine/game.tar.gz" "$theirs/game.tar.gz" && { echo "the fixture's gzip is unchanged" >&2; exit 1; }
  return 0
}
artefact_missing() { rm "$theirs/game.dsc"; }

failures=0
run_case() {
  local name=$1 status=$2 out
  shift 2
  # A fresh fixture per case: the source files as the release was made.
  printf 'second\n' >"$tmp/src/game/b.txt"
  touch -d @1700000000 "$tmp/src/game/a.txt" "$tmp/src/game/b.txt"
  theirs=$tmp/theirs-$name
  cp -a "$mine" "$theirs"
  "$name"
  # As a release would: the sums of what it holds.
  (cd "$theirs" && rm SHA256SUMS && sha256sum -- game.* >SHA256SUMS)
  local got=0
  out=$("$check" --compare "$mine" "$theirs" 2>&1) || got=$?
  if { ((status == 0)) && ((got != 0)); } || { ((status != 0)) && ((got == 0)); }; then
    echo "FAIL $name: exit status $got" >&2
    printf '%s\n' "$out" >&2
    failures=$((failures + 1))
    return
  fi
  local rest=$out line
  for line in "$@"; do
    if [[ $rest != *"$line"* ]]; then
      echo "FAIL $name: no '$line' (in order) in:" >&2
      printf '%s\n' "$out" >&2
      failures=$((failures + 1))
      return
    fi
    rest=${rest#*"$line"}
  done
  echo "ok   $name"
}

run_case same 0 "same      game.dsc" "same      game.tar.gz" "same      game.zip" "same      SHA256SUMS" \
  "hold the same artefacts"
run_case zip_member_changed 1 "same      game.tar.gz" "DIFFERENT game.zip" "first member that differs" \
  "< game/b.txt" "> game/b.txt" "DIFFERENT SHA256SUMS" "differ"
run_case tar_member_time_changed 1 "DIFFERENT game.tar.gz" "first member that differs" \
  "< " "2023-11-14 22:13:20 game/a.txt" "> " "2023-11-14 22:13:21 game/a.txt" "same      game.zip"
run_case gzip_header_only 1 "DIFFERENT game.tar.gz" \
  "every member is the same: the difference is in how they are packed" "same      game.zip"
run_case artefact_missing 1 "MISSING   game.dsc from $tmp/theirs-artefact_missing" \
  "DIFFERENT SHA256SUMS" "differ"

((failures == 0)) || { echo "$failures case(s) failed" >&2; exit 1; }
echo "check-release --compare: every case as expected"
