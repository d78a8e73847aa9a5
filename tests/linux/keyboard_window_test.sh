#!/usr/bin/env bash
# The built program in a real X window, played by the keyboard alone: from the title screen, a
# whole game of each difficulty by the arrows, Return and the space bar, read off the screen,
# "Rejouer" by Return, and Escape. The pointer never moves.
# Usage: keyboard_window_test.sh TAVRIN_BINARY SOURCE_DIR [SCREENSHOT_DIR]
set -euo pipefail
binary=$1
source_dir=$2
shots_out=${3:-}
. "$source_dir/tests/linux/lib.sh"
PLAY_BY=keys

cp -r "$source_dir/textures" "$source_dir/fonts" "$work/"
start_xvfb
start_game "$work" "$binary"
make_references 63
keep() { [[ -z "$shots_out" ]] || "$IM_CONVERT" "$work/shot.ppm" "$shots_out/$1.png"; }
black() { [[ $(px "$1" "$2") == "0,0,0" ]]; }

wait_for_screen title_screen_shown || fail "no title screen: three buttons and four vignettes"
# The first arrow shows the focus on "Facile", a ring just outside the button.
black 418 292 && fail "a ring before any key"
key_until Down black 418 292 || fail "no ring around \"Facile\" after the first arrow"
FOCUS_SHOWN=1
keep focus-title

draws=()
for level in 0 1 2; do
  choose_by_keys "$level"
  # The first arrow shows the cursor on the first card, and moves nothing.
  key_until Right black 62 96 || fail "no ring around the first card after the first arrow"
  FOCUS_SHOWN=1
  ((level > 0)) || keep focus-board
  play_game
  check_count_then_replay
  draws+=("$PAIRS pairs in $DRAWS draws")
done

escape_ends_game 5
echo "keyboard alone: $(IFS=,; echo "${draws[*]}"), each left by Return on \"Rejouer\", then Escape"
