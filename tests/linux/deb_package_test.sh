#!/usr/bin/env bash
# The Debian package: built with dpkg-buildpackage in a scratch copy of the sources (the tree is
# left as it was), clean for lintian, exactly the expected files, runtime dependencies only, and
# the game started from / out of a root the package was unpacked into.
# Usage: deb_package_test.sh SOURCE_DIR [KEEP_DIR]
# With KEEP_DIR, the package built last is kept there with what it was built from, and taken
# again while the sources and the installed packages stay the same: the checks run again, the
# minute-long build does not.
set -euo pipefail
source_dir=$1
keep_dir=${2:-}
. "$source_dir/tests/linux/lib.sh"
app_id=$TAVRIN_APP_ID
# The package's version is the newest changelog entry's; facts.env's VERSION must be its
# upstream part (and the debian_facts test says so first).
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)

# What is in the working tree, committed or not, without build output or ignored files.
tree_state() { git -C "$source_dir" status --porcelain --ignored 2>/dev/null || true; }
# The sources as a tar stream; with "key", without dates or owners, to tell their contents apart.
sources() {
  local same=()
  [[ ${1:-} != key ]] || same=(--sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner)
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
      (cd "$source_dir" && tar --null --ignore-failed-read "${same[@]}" -T - -cf -)
  else
    tar -C "$source_dir" --exclude=./build --exclude=./dist "${same[@]}" -cf - .
  fi
}
key=$({ sources key | sha256sum; sha256sum </var/lib/dpkg/status; } | sha256sum | cut -c1-16)
if [[ -n $keep_dir && -f $keep_dir/$key ]]; then
  cp "$keep_dir"/*.deb "$keep_dir"/*.changes "$keep_dir"/*.buildinfo "$work"/
  echo "the package built last from these sources, taken again"
else
  before=$(tree_state)
  mkdir "$work/tavrin"
  sources | tar -xf - -C "$work/tavrin"
  log=$work/build.log
  # nocheck: the suite ran in this build already (scripts/release runs it in the package build).
  (cd "$work/tavrin" && DEB_BUILD_OPTIONS="nocheck parallel=2" nice -n 10 dpkg-buildpackage -us -uc -b -Pnocheck) \
    >"$log" 2>&1 || { tail -n 40 "$log" >&2; fail "dpkg-buildpackage failed"; }
  [[ $(tree_state) == "$before" ]] || fail "building the package changed the source tree"
  if [[ -n $keep_dir ]]; then
    rm -rf "$keep_dir"
    mkdir -p "$keep_dir"
    cp "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$keep_dir"/
    touch "$keep_dir/$key"
  fi
fi

deb=$work/tavrin_${version}_amd64.deb
[[ -f $deb ]] || fail "no $(basename "$deb"); made: $(ls "$work")"
[[ $(dpkg-deb -f "$deb" Package) == tavrin ]] || fail "package name $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] ||
  fail "package version $(dpkg-deb -f "$deb" Version), changelog version $version"
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "section $(dpkg-deb -f "$deb" Section)"

# No error or warning. The one override allowed is for the ITP bug that only Debian's own
# archive has; informational tags are shown, not failed.
overrides=$(cat "$source_dir"/debian/*lintian-overrides | grep -v -e '^#' -e '^$' || true)
[[ $overrides == "tavrin: initial-upload-closes-no-bugs" ]] || fail "lintian overrides: $overrides"
# lintian leaves temporary files behind: keep them in the scratch folder.
lintian_out=$(TMPDIR=$work lintian --display-info --fail-on error,warning \
  "$work/tavrin_${version}_amd64.changes" 2>&1) || fail "lintian: $lintian_out"
grep '^I: ' <<<"$lintian_out" | sed 's/^/lintian info: /' || true

# Exactly these files (directories aside), with these modes, all owned by root.
expected=$work/expected
{
  printf '%s\n' \
    '-rwxr-xr-x ./usr/games/tavrin' \
    '-rwxr-xr-x ./usr/lib/games/tavrin/tavrin' \
    "-rw-r--r-- ./usr/share/applications/$app_id.desktop" \
    '-rw-r--r-- ./usr/share/doc/tavrin/changelog.Debian.gz' \
    '-rw-r--r-- ./usr/share/doc/tavrin/copyright' \
    '-rw-r--r-- ./usr/share/games/tavrin/fonts/LICENSE' \
    '-rw-r--r-- ./usr/share/games/tavrin/fonts/arial.ttf' \
    '-rw-r--r-- ./usr/share/lintian/overrides/tavrin' \
    '-rw-r--r-- ./usr/share/man/man6/tavrin.6.gz' \
    '-rw-r--r-- ./usr/share/man/fr/man6/tavrin.6.gz' \
    "-rw-r--r-- ./usr/share/metainfo/$app_id.metainfo.xml"
  for size in 32 48 64 128; do
    echo "-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  done
  for name in $(seq 0 62) back btnAverage btnEasy btnHard btnReplay; do
    echo "-rw-r--r-- ./usr/share/games/tavrin/textures/$name.png"
  done
  echo '-rw-r--r-- ./usr/share/games/tavrin/textures/LICENSE'
  echo '-rw-r--r-- ./usr/share/games/tavrin/textures/LICENSE-APACHE-2.0'
} | sort >"$expected"
contents=$(dpkg-deb -c "$deb")
awk '$1 !~ /^d/ { print $1, $6 }' <<<"$contents" | sort >"$work/actual"
diff "$expected" "$work/actual" >&2 || fail "package contents differ from the expected list (< expected, > packaged)"
awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x")' <<<"$contents" | grep . &&
  fail "entries not owned by root or with odd directory modes"

# Runtime libraries only: what the program links (speech-dispatcher's client among them), plus
# the GL library SDL opens at run time; the speech server itself is only recommended.
mapfile -t depends < <(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/([^)]*)//; s/ //g' | grep .)
allowed=" libc6 libgcc-s1 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libgl1 "
allowed+="libspeechd2 libdbus-1-3 libx11-6 "
for d in "${depends[@]}"; do
  [[ $allowed == *" $d "* ]] || fail "unexpected dependency $d in: $(dpkg-deb -f "$deb" Depends)"
done
for d in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libgl1 libspeechd2; do
  [[ " ${depends[*]} " == *" $d "* ]] || fail "no dependency on $d: $(dpkg-deb -f "$deb" Depends)"
done
[[ -z $(dpkg-deb -f "$deb" Pre-Depends) ]] || fail "unexpected Pre-Depends"
[[ $(dpkg-deb -f "$deb" Recommends) == speech-dispatcher ]] ||
  fail "Recommends: '$(dpkg-deb -f "$deb" Recommends)', not speech-dispatcher"

# One version everywhere: the package, the AppStream release and both manual pages.
root=$work/root
dpkg -x "$deb" "$root"
grep -m 1 -o '<release [^>]*>' "$root/usr/share/metainfo/$app_id.metainfo.xml" |
  grep -q "version=\"${version%-*}\"" || fail "the newest AppStream release is not ${version%-*}"
check_man_pages "$root/usr/share/man"

# The launcher finds the program and the data in the games layout, from anywhere.
start_xvfb
check_title_screen_and_escape "$root/usr/games/tavrin"
size=$(stat -c %s "$deb")
echo "debian package: $(basename "$deb") ($size bytes), lintian clean, contents, dependencies, title screen and Escape as expected"
