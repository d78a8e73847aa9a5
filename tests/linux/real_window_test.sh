#!/usr/bin/env bash
# The built program in a real X window: title screen, an easy board, a whole game played to the
# replay screen by reading the faces, "Rejouer" back to the title screen, Escape.
# Usage: real_window_test.sh TAVRIN_BINARY SOURCE_DIR [SCREENSHOT_DIR]
set -euo pipefail
binary=$1
source_dir=$2
shots_out=${3:-}
. "$source_dir/scripts/lib/xvfb.sh"
. "$source_dir/tests/support/play_lib.sh"

work=$(mktemp -d)
data_home=$(mktemp -d)
app_pid=
trap 'finish_window_test "$work" "$data_home"' EXIT

cp -r "$source_dir/textures" "$source_dir/fonts" "$work/"
start_xvfb

(cd "$work" && exec env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER XDG_DATA_HOME="$data_home" "$binary") &
app_pid=$!
win=$(wait_for_window "Tavrin - jeu de m") || fail "no window"
window_origin "$win"

# The window as the desktop sees it: the exact title bytes, a fixed 1080 x 740 that cannot be
# resized, and picture 5 as its icon.
title_hex=$(xprop -id "$win" -notype -f _NET_WM_NAME 8x _NET_WM_NAME | sed 's/^_NET_WM_NAME = //; s/0x//g; s/, //g')
expected_hex=$(printf 'Tavrin - jeu de m\xc3\xa9moire' | od -An -v -tx1 | tr -d ' \n')
[[ "$title_hex" == "$expected_hex" ]] || fail "window title bytes are $title_hex"
[[ "$WIDTH x $HEIGHT" == "1080 x 740" ]] || fail "window is $WIDTH x $HEIGHT"
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
[[ "$hints" == *"minimum size: 1080 by 740"* && "$hints" == *"maximum size: 1080 by 740"* ]] ||
  fail "window can be resized: $hints"
# The icon is set once the renderer exists, a moment after the window shows.
icon=
for i in $(seq 1 100); do
  icon=$(xprop -id "$win" -notype -f _NET_WM_ICON 32c _NET_WM_ICON)
  [[ "$icon" == *" = "* ]] && break
  sleep 0.05
done
# _NET_WM_ICON is width, height, then one ARGB value per pixel.
picture5="$source_dir/textures/5.png"
expected_icon="_NET_WM_ICON = $("$IM_CONVERT" "$picture5" -format '%w, %h' info:), $(
  "$IM_CONVERT" "$picture5" -depth 8 RGBA:- | od -An -v -tu1 -w4 |
    awk '{printf "%s%.0f", (NR > 1 ? ", " : ""), $4 * 16777216 + $1 * 65536 + $2 * 256 + $3}')"
[[ "$icon" == "$expected_icon" ]] || fail "window icon is not picture 5: ${icon:0:120}..."
make_references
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
count=$(read_final_count)
[[ "$count" == "Pioches effectuees: $DRAWS" ]] || fail "final count reads '$count' after $DRAWS draws"

click_until 540 370 title_screen_shown || fail "\"Rejouer\" does not lead back to the title screen"

# Escape ends the program, with status 0, within a few seconds.
escape_until_exit "$app_pid" 5 || fail "still running 5 s after Escape"
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 0 ]] || fail "exit status $status"

log=$(cat "$data_home/Brindlecot/Tavrin/gameLogs.txt")
expected=$'SDL2 was properly initialized\nSDL2 TTF was properly initialized'
[[ "$log" == "$expected" ]] || fail "log is: $log"
echo "real window: title screen, easy board, a whole game in $DRAWS draws, replay, Escape: all as expected"
