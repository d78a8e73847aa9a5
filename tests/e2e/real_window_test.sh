#!/usr/bin/env bash
# The built program in a real X window: title screen, an easy game, two cards turned, Escape.
# Usage: real_window_test.sh TAVRIN_BINARY SOURCE_DIR [SCREENSHOT_DIR]
set -euo pipefail
binary=$1
source_dir=$2
shots_out=${3:-}
. "$source_dir/tests/support/xvfb.sh"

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
sleep 0.5

green="0,127,14"
# Window-relative pixel of the latest screenshot.
px() { pixel_at "$work/shot.png" "$((WIN_X + $1))" "$((WIN_Y + $2))"; }
shot() { screenshot "$work/shot.png"; [[ -z "$shots_out" ]] || cp "$work/shot.png" "$shots_out/$1.png"; }

# Title screen: green background, three buttons down the middle.
shot title
[[ $(px 540 200) == "$green" ]] || fail "title screen background is $(px 540 200)"
for y in 292 420 548; do
  [[ $(px 540 "$y") != "$green" ]] || fail "no button at (540, $y)"
done

# "Facile": 42 card backs in three rows of 14.
click_at 540 292
sleep 0.5
shot easy
back=$(px 96 96)
[[ "$back" != "$green" ]] || fail "no card back at position 0"
for r in 0 1 2; do
  for c in $(seq 0 13); do
    got=$(px $((96 + 68 * c)) $((96 + 68 * r)))
    [[ "$got" == "$back" ]] || fail "card at row $r column $c shows $got, not a back ($back)"
  done
done
[[ $(px 96 $((96 + 68 * 3))) == "$green" ]] || fail "a fourth row is drawn"
[[ $(px 129 96) == "$green" ]] || fail "the gap between cards is not background"

# Two cards turned: their faces differ from a back, and a verdict shows under the grid.
click_at 96 96
click_at 164 96
sleep 0.3
shot turned
crop() { "$IM_CONVERT" "$work/shot.png" -crop "64x64+$((WIN_X + $1))+$((WIN_Y + $2))" +repage "$work/$3.png"; }
crop 64 64 first; crop 132 64 second; crop 200 64 third
for f in first second; do
  diff=$(/usr/bin/compare -metric AE "$work/$f.png" "$work/third.png" null: 2>&1 || true)
  [[ "$diff" -gt 100 ]] || fail "the $f card still looks like a back ($diff pixels differ)"
done
colours=$("$IM_CONVERT" "$work/shot.png" -crop "500x24+$((WIN_X + 64))+$((WIN_Y + 288))" +repage -format %k info:)
[[ "$colours" -gt 1 ]] || fail "no verdict under the grid"
colours=$("$IM_CONVERT" "$work/shot.png" -crop "500x24+$((WIN_X + 64))+$((WIN_Y + 320))" +repage -format %k info:)
[[ "$colours" -gt 1 ]] || fail "no instruction line under the verdict"

# Escape ends the program, with status 0, within a few seconds.
press_key Escape
for i in $(seq 1 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "still running 5 s after Escape"
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 0 ]] || fail "exit status $status"

log=$(cat "$data_home/Brindlecot/Tavrin/gameLogs.txt")
expected=$'SDL2 was properly initialized\nSDL2 TTF was properly initialized'
[[ "$log" == "$expected" ]] || fail "log is: $log"
echo "real window: title screen, easy board, two faces and verdict, Escape: all as expected"
