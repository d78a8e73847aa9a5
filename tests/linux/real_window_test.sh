#!/usr/bin/env bash
# The built program in a real X window: title screen, an easy board, a whole game played to the
# replay screen by reading the faces, "Rejouer" back to the title screen, Escape.
# Usage: real_window_test.sh TAVRIN_BINARY SOURCE_DIR [SCREENSHOT_DIR]
set -euo pipefail
binary=$1
source_dir=$2
shots_out=${3:-}
. "$source_dir/tests/linux/lib.sh"

cp -r "$source_dir/textures" "$source_dir/fonts" "$work/"
start_xvfb
start_game "$work" "$binary"

# The window as the desktop sees it: the title's exact UTF-8 bytes, a fixed size that cannot be
# resized, and the icon picture as its icon.
title_hex=$(xprop -id "$win" -notype -f _NET_WM_NAME 8x _NET_WM_NAME | sed 's/^_NET_WM_NAME = //; s/0x//g; s/, //g')
expected_hex=$(printf '%s' "$TAVRIN_WINDOW_TITLE" | od -An -v -tx1 | tr -d ' \n')
[[ "$title_hex" == "$expected_hex" ]] || fail "window title bytes are $title_hex, not those of '$TAVRIN_WINDOW_TITLE'"
size="$TAVRIN_WINDOW_WIDTH by $TAVRIN_WINDOW_HEIGHT"
[[ "$WIDTH by $HEIGHT" == "$size" ]] || fail "window is $WIDTH by $HEIGHT, not $size"
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
[[ "$hints" == *"minimum size: $size"* && "$hints" == *"maximum size: $size"* ]] ||
  fail "window can be resized: $hints"
# The icon is set once the renderer exists, a moment after the window shows.
icon=
for i in $(seq 1 100); do
  icon=$(xprop -id "$win" -notype -f _NET_WM_ICON 32c _NET_WM_ICON)
  [[ "$icon" == *" = "* ]] && break
  sleep 0.05
done
# _NET_WM_ICON is width, height, then one ARGB value per pixel.
picture="$source_dir/textures/$TAVRIN_ICON_PICTURE.png"
expected_icon="_NET_WM_ICON = $("$IM_CONVERT" "$picture" -format '%w, %h' info:), $(
  "$IM_CONVERT" "$picture" -depth 8 RGBA:- | od -An -v -tu1 -w4 |
    awk '{printf "%s%.0f", (NR > 1 ? ", " : ""), $4 * 16777216 + $1 * 65536 + $2 * 256 + $3}')"
[[ "$icon" == "$expected_icon" ]] || fail "window icon is not picture $TAVRIN_ICON_PICTURE: ${icon:0:120}..."
make_references "$EASY_PAIRS"
keep() { [[ -z "$shots_out" ]] || "$IM_CONVERT" "$work/shot.ppm" "$shots_out/$1.png"; }

wait_for_screen title_screen_shown || fail "no title screen: three buttons and four vignettes"
keep title

# "Facile": 42 card backs in three rows of 14.
click_until 540 292 cell_shows 0 back || fail "no easy board"
for i in $(seq 0 41); do
  [[ $(read_cell "$i") == back ]] || fail "card $i shows $(read_cell "$i"), not a back"
done
[[ $(px 96 $((96 + 68 * 3))) == "$GREEN" ]] || fail "a fourth row is drawn"
[[ $(px 129 96) == "$GREEN" ]] || fail "the gap between cards is not background"
keep easy

play_easy_game
keep replay
check_count_then_replay

# Escape ends the program, with status 0, within a few seconds.
escape_ends_game 5

log=$(cat "$data_home/$TAVRIN_ORGANISATION/$TAVRIN_NAME/gameLogs.txt")
expected=$'SDL2 was properly initialized\nSDL2 TTF was properly initialized'
[[ "$log" == "$expected" ]] || fail "log is: $log"
echo "real window: title screen, easy board, a whole game in $DRAWS draws, replay, Escape: all as expected"
