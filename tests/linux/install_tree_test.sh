#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: layout, launcher, desktop entry, AppStream data, icons,
# manual pages.
# Usage: install_tree_test.sh CMAKE_COMMAND BINARY_DIR SOURCE_DIR
set -euo pipefail
cmake_command=$1
binary_dir=$2
source_dir=$3
. "$source_dir/tests/linux/lib.sh"
app_id=$TAVRIN_APP_ID
identify=/usr/bin/identify   # as IM_CONVERT: a stand-in may shadow ImageMagick's on PATH

# A /usr layout under a scratch root, as appstreamcli validate-tree expects.
root=$work
prefix=$root/usr
"$cmake_command" --install "$binary_dir" --prefix "$prefix" >/dev/null
share=$prefix/share

# The real binary is off PATH; bin/tavrin is the launcher.
[[ -x $prefix/libexec/tavrin/tavrin ]] || fail "no libexec/tavrin/tavrin"
head -c 4 "$prefix/libexec/tavrin/tavrin" | grep -q ELF || fail "libexec/tavrin/tavrin is not the program"
[[ -x $prefix/bin/tavrin ]] || fail "no executable bin/tavrin"
[[ $(head -n 1 "$prefix/bin/tavrin") == "#!/bin/sh" ]] || fail "bin/tavrin is not a sh script"
sh -n "$prefix/bin/tavrin" || fail "bin/tavrin does not parse"

# Every data file, licences included, byte for byte.
for d in textures fonts; do
  diff -r "$source_dir/$d" "$share/tavrin/$d" || fail "installed $d/ differs from the source"
done
for f in textures/LICENSE fonts/LICENSE; do
  [[ -s $share/tavrin/$f ]] || fail "no $f installed"
done

desktop=$share/applications/$app_id.desktop
[[ -f $desktop ]] || fail "no desktop entry at $desktop"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate warns: $out"

# validate-tree also checks that the launchable desktop entry is installed beside the metainfo.
[[ -f $share/metainfo/$app_id.metainfo.xml ]] || fail "no metainfo file"
appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli validate-tree"

# The newest release is this version, of the newest changelog entry's date; the screenshots are
# files of docs/ under one URL base.
metainfo=$share/metainfo/$app_id.metainfo.xml
newest=$(grep -m 1 -o '<release [^>]*>' "$metainfo")
[[ $newest == "<release version=\"$TAVRIN_VERSION\" date=\"$(changelog_date)\">" ]] ||
  fail "the newest release is '$newest', not $TAVRIN_VERSION of $(changelog_date)"
mapfile -t shots < <(sed -n 's:.*<image>\(.*\)</image>.*:\1:p' "$metainfo")
[[ ${#shots[@]} -ge 1 ]] || fail "no screenshot"
for url in "${shots[@]}"; do
  [[ $url == https://*/docs/* ]] || fail "screenshot $url is not under an https docs/ base"
  [[ ${url%/*} == "${shots[0]%/*}" ]] || fail "screenshots under two bases: $url, ${shots[0]}"
  [[ -f $source_dir/docs/${url##*/} ]] || fail "screenshot $url is not a file of docs/"
done

check_man_pages "$share/man"

# French typography in the French texts (the manual, the AppStream texts and the Windows read-me):
# narrow no-break space before ; ! ?, no-break space before : and inside « », curly apostrophes.
french=$({ grep -v '^\.' "$share/man/fr/man6/tavrin.6"
           awk '/xml:lang="fr"/ { fr = 1 } fr { print } /<\// { fr = 0 }' "$metainfo"
           cat "$source_dir/ports/windows/LISEZMOI.txt"; })
bad=$(LC_ALL=C.UTF-8 grep -nP "[ \x{a0}][;!?]|[ \x{202f}]:|«[ \x{202f}]|[ \x{202f}]»|\p{L}'\p{L}" <<<"$french" ||
  true)
[[ -z $bad ]] || fail "French typography: $bad"

key() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(key Name) == "$TAVRIN_NAME" ]] || fail "Name is '$(key Name)'"
[[ $(key Comment) == "${TAVRIN_KIND^}" ]] || fail "Comment is '$(key Comment)'"
[[ $(key 'Comment\[en\]') == "Memory game: find the pairs" ]] || fail "Comment[en] is '$(key 'Comment\[en\]')'"
[[ $(key Categories) == "Game;BoardGame;" ]] || fail "Categories is '$(key Categories)'"
[[ $(key Terminal) == false ]] || fail "Terminal is '$(key Terminal)'"
# Exec and the metainfo's binary must be commands in bin/. SDL names the window class after the
# executable, and StartupWMClass must match it.
[[ -x $prefix/bin/$(key Exec) ]] || fail "Exec=$(key Exec) is not installed in bin/"
binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$share/metainfo/$app_id.metainfo.xml")
[[ -n $binary && -x $prefix/bin/$binary ]] || fail "provided binary '$binary' is not in bin/"
[[ $(key StartupWMClass) == tavrin ]] || fail "StartupWMClass is '$(key StartupWMClass)'"

# The icon named by the entry, at each size, is the icon picture.
icon=$(key Icon)
[[ $icon == "$app_id" ]] || fail "Icon=$icon, not the application id"
picture=$source_dir/textures/$TAVRIN_ICON_PICTURE.png
for size in 32 48 64 128; do
  png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
  [[ -f $png ]] || fail "no ${size}x${size} icon"
  got=$("$identify" -format '%wx%h' "$png")
  [[ $got == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $got"
  if [[ $size == 64 ]]; then
    cmp -s "$png" "$picture" || fail "the 64x64 icon is not textures/$TAVRIN_ICON_PICTURE.png"
  else
    # Loose: another ImageMagick may round differently, but a stale or wrong picture is far off.
    rmse=$("$IM_CONVERT" "$picture" -filter Lanczos -resize "${size}x${size}" "$png" \
             -alpha on -compose src -metric RMSE -compare -format '%[distortion]' info: 2>&1)
    awk -v d="$rmse" 'BEGIN { exit !(d < 0.02) }' || fail "the ${size}x${size} icon is not picture $TAVRIN_ICON_PICTURE (RMSE $rmse)"
  fi
done
echo "install tree: layout, launcher, desktop entry, AppStream data, icons and manual pages as expected"
