# shellcheck shell=bash disable=SC2154 # work and source_dir are the caller's
# Sourced by the real-window tests, on Linux and under Wine, after scripts/lib/facts.sh and
# scripts/lib/xvfb.sh: checks the title screen and plays a whole game by reading the card faces
# off the screen, with the mouse or the keyboard. The caller sets work (a scratch folder),
# source_dir, and WIN_X/WIN_Y (window_origin). WAIT_SECONDS bounds every wait for the screen
# (default 30), times TAVRIN_TIMEOUT_SCALE. PLAY_BY says how cards are turned: mouse (the
# default) or keys (the arrows and Return alone).

GREEN=$TAVRIN_BOARD_RGB
EASY_PAIRS=21
PAIRS=$EASY_PAIRS  # of the game being played
COLUMNS=14
# The keyboard's focus: whether it shows (the pointer moving hides it), and where the board's
# cursor and the title screen's focus stand (0 easy, 1 average, 2 hard).
FOCUS_SHOWN=0
CURSOR=0
BUTTON=0

shot() { screenshot "$work/shot.ppm"; }
# The window's title (_NET_WM_NAME), whatever the locale: read as bytes, since xprop escapes
# every byte past ASCII outside a UTF-8 locale.
window_title() {
  printf '%b' "$(xprop -id "$1" -notype -f _NET_WM_NAME 8x _NET_WM_NAME |
    sed 's/^_NET_WM_NAME = //; s/0x/\\x/g; s/, //g')"
}

# Window-relative pixel of the latest screenshot.
px() { pixel_at "$work/shot.ppm" "$((WIN_X + $1))" "$((WIN_Y + $2))"; }

# Takes screenshots until the command succeeds on the latest one; fails after WAIT_SECONDS.
wait_for_screen() {
  local deadline=$((SECONDS + ${WAIT_SECONDS:-30} * ${TAVRIN_TIMEOUT_SCALE:-1}))
  while :; do
    shot
    "$@" && return 0
    ((SECONDS < deadline)) || return 1
  done
}

# A 16x16 average of a 64x64 square: small enough to compare in awk, fine enough to tell every
# face from the others, and blind to a stray pixel of difference between renderers.
signature_of() { "$IM_CONVERT" "$@" -scale '16x16!' -depth 8 rgb:- | od -An -v -tu1 | tr -s ' \n' ' '; }

# References (once per test, before read_cell): the faces of the largest game the test plays (its
# number of pairs, the argument) as the game draws them on the green table, the card back, and an
# empty cell. Each read compares a cell with every reference: no more than needed.
make_references() {
  local n
  : > "$work/refs.txt"
  for n in $(seq 0 $(($1 - 1))); do
    echo "$n $(signature_of "$source_dir/textures/$n.png" -background "rgb($GREEN)" -flatten)" >> "$work/refs.txt"
  done
  echo "back $(signature_of "$source_dir/textures/back.png" -background "rgb($GREEN)" -flatten)" >> "$work/refs.txt"
  echo "empty $(signature_of -size 64x64 "xc:rgb($GREEN)")" >> "$work/refs.txt"
}

# What board cell i shows in the latest screenshot: a face number, "back", "empty", or "unknown"
# when nothing is close (a mean difference of more than 10 levels per channel).
read_cell() {
  local x=$((WIN_X + 64 + 68 * ($1 % COLUMNS))) y=$((WIN_Y + 64 + 68 * ($1 / COLUMNS)))
  signature_of "$work/shot.ppm" -crop "64x64+$x+$y" +repage |
    awk -v refs="$work/refs.txt" '
      { for (i = 1; i <= NF; i++) s[i] = $i; n = NF }
      END {
        best = "unknown"; bestd = -1
        while ((getline line < refs) > 0) {
          k = split(line, r, " "); d = 0
          for (i = 1; i <= n; i++) { v = r[i + 1] - s[i]; d += v < 0 ? -v : v }
          if (bestd < 0 || d < bestd) { bestd = d; best = r[1] }
        }
        print (bestd <= 10 * n ? best : "unknown")
      }'
}

# Clicks the left button at window-relative (x, y), or types a key, with no hold at all, then
# waits until the screen shows the condition (a command run on each new screenshot). The game sees
# a press even when its release comes in the same turn of its loop, however slow the machine.
click_until() {
  local x=$1 y=$2
  shift 2
  xdotool mousemove "$((WIN_X + x))" "$((WIN_Y + y))"
  FOCUS_SHOWN=0
  sleep 0.1
  xdotool click 1
  wait_for_screen "$@"
}
key_until() {
  local key=$1
  shift
  xdotool key "$key"
  wait_for_screen "$@"
}

# Types Escape and waits until the process ends, for at most the given number of seconds.
escape_until_exit() {
  local pid=$1 deadline=$((SECONDS + $2))
  xdotool key Escape
  while ((SECONDS <= deadline)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

cell_shows_face() { local c; c=$(read_cell "$1"); [[ "$c" =~ ^[0-9]+$ ]]; }
cell_shows() { [[ $(read_cell "$1") == "$2" ]]; }
cells_show() { local want=$1; shift; local i; for i; do cell_shows "$i" "$want" || return 1; done; }
click_cell_until() {
  local i=$1
  shift
  click_until $((96 + 68 * (i % COLUMNS))) $((96 + 68 * (i / COLUMNS))) "$@"
}

# The arrows that take the board's cursor to card i; the first arrow after the focus was hidden
# only shows it where it was.
move_cursor_to() {
  local i=$1 keys=() dx dy
  if ((!FOCUS_SHOWN)); then
    keys+=(Right)
    FOCUS_SHOWN=1
  fi
  dx=$((i % COLUMNS - CURSOR % COLUMNS))
  dy=$((i / COLUMNS - CURSOR / COLUMNS))
  for ((; dx > 0; dx--)); do keys+=(Right); done
  for ((; dx < 0; dx++)); do keys+=(Left); done
  for ((; dy > 0; dy--)); do keys+=(Down); done
  for ((; dy < 0; dy++)); do keys+=(Up); done
  ((${#keys[@]} == 0)) || xdotool key "${keys[@]}"
  CURSOR=$i
}

# Turns card i with the mouse or the keys, as PLAY_BY says.
turn_card_until() {
  local i=$1
  shift
  if [[ ${PLAY_BY:-mouse} == keys ]]; then
    move_cursor_to "$i"
    key_until Return "$@"
  else
    click_cell_until "$i" "$@"
  fi
}

# From the title screen, the difficulty's game (0 easy, 1 average, 2 hard) by the arrows and
# Return, until its board shows.
choose_by_keys() {
  local level=$1 keys=()
  if ((!FOCUS_SHOWN)); then
    keys+=(Down)
    FOCUS_SHOWN=1
  fi
  for ((; BUTTON < level; BUTTON++)); do keys+=(Down); done
  for ((; BUTTON > level; BUTTON--)); do keys+=(Up); done
  ((${#keys[@]} == 0)) || xdotool key "${keys[@]}"
  PAIRS=$((21 * (level + 1)))
  CURSOR=0
  # A game starts with the focus hidden.
  FOCUS_SHOWN=0
  key_until Return board_shown || fail "no board of $PAIRS pairs"
}

# A fresh board of PAIRS pairs: every card face down, in rows of 14, nothing under the last row.
board_shown() {
  local rows=$((PAIRS / 7))
  cell_shows 0 back && cell_shows $((2 * PAIRS - 1)) back && [[ $(px 96 $((96 + 68 * rows))) == "$GREEN" ]]
}

# The title screen (tools/web/screens.mjs asks the same): green above and below three buttons
# down the middle, four vignettes in the corners.
title_screen_shown() {
  local y xy
  [[ $(px 540 200) == "$GREEN" && $(px 540 700) == "$GREEN" ]] || return 1
  for y in 292 420 548; do [[ $(px 540 "$y") != "$GREEN" ]] || return 1; done
  for xy in "128 128" "952 128" "128 612" "952 612"; do
    # shellcheck disable=SC2086
    [[ $(px $xy) != "$GREEN" ]] || return 1
  done
}

band_has_text() {
  local colours
  colours=$("$IM_CONVERT" "$work/shot.ppm" -crop "500x24+$((WIN_X + 64))+$((WIN_Y + $1))" +repage -format %k info:)
  ((colours > 1))
}

replay_screen_shown() { [[ $(px 540 370) != "$GREEN" ]] && [[ $(px 540 200) == "$GREEN" ]]; }

# One draw: turns cards a and b, reads their faces into FACE_A and FACE_B, and counts it in DRAWS.
draw_pair() {
  turn_card_until "$1" cell_shows_face "$1" || fail "card $1 does not turn over (shows $(read_cell "$1"))"
  FACE_A=$(read_cell "$1")
  turn_card_until "$2" cell_shows_face "$2" || fail "card $2 does not turn over (shows $(read_cell "$2"))"
  FACE_B=$(read_cell "$2")
  [[ $(read_cell "$1") == "$FACE_A" ]] || fail "card $1 changed face when card $2 turned"
  DRAWS=$((DRAWS + 1))
}

# Space turns the pair back: a found pair leaves the board, another goes face down. The last pair
# found opens the replay screen instead.
turn_back() {
  local a=$1 b=$2 found=$3
  local shows
  if ((FOUND == PAIRS)); then
    key_until space replay_screen_shown || fail "no replay screen after the last pair"
    return
  elif ((found)); then
    key_until space cells_show empty "$a" "$b" && return
  else
    key_until space cells_show back "$a" "$b" && return
  fi
  shows="$(read_cell "$a"), $(read_cell "$b")"
  ((found)) && fail "found pair $a, $b still on the board (shows $shows)"
  fail "cards $a, $b not face down again (shows $shows)"
}

# From a fresh board of PAIRS pairs to the replay screen: every card turned once in pairs (0 and
# 1, 2 and 3...), then each pair still on the board turned by where its faces were seen. Sets
# DRAWS. Each card must show one of the game's faces, each face exactly twice.
play_game() {
  local cards=$((2 * PAIRS)) i a b f message=$((96 + 64 * PAIRS / 7))
  local -a face_at=()
  local -A first_at=() second_at=() removed=()
  DRAWS=0
  FOUND=0
  for ((i = 0; i < cards; i += 2)); do
    draw_pair "$i" $((i + 1))
    if ((i == 0)); then
      # The verdict and the instruction line under the grid (a plain band holds one colour).
      band_has_text "$message" || fail "no verdict under the grid"
      band_has_text $((message + 32)) || fail "no instruction line under the verdict"
    fi
    face_at[i]=$FACE_A
    face_at[i + 1]=$FACE_B
    for a in "$i" $((i + 1)); do
      f=${face_at[a]}
      if [[ -z "${first_at[$f]:-}" ]]; then first_at[$f]=$a
      elif [[ -z "${second_at[$f]:-}" ]]; then second_at[$f]=$a
      else fail "face $f on a third card ($a)"; fi
    done
    if [[ "$FACE_A" == "$FACE_B" ]]; then
      FOUND=$((FOUND + 1))
      removed[$FACE_A]=1
      turn_back "$i" $((i + 1)) 1
    else
      turn_back "$i" $((i + 1)) 0
    fi
  done
  for f in $(seq 0 $((PAIRS - 1))); do
    [[ -n "${second_at[$f]:-}" ]] || fail "face $f was not seen on two cards"
  done
  for f in $(seq 0 $((PAIRS - 1))); do
    [[ -z "${removed[$f]:-}" ]] || continue
    a=${first_at[$f]}
    b=${second_at[$f]}
    draw_pair "$a" "$b"
    [[ "$FACE_A" == "$f" && "$FACE_B" == "$f" ]] || fail "cards $a, $b show $FACE_A, $FACE_B, not $f twice"
    FOUND=$((FOUND + 1))
    turn_back "$a" "$b" 1
  done
}

play_easy_game() {
  PAIRS=$EASY_PAIRS
  play_game
}

# On the replay screen that play_game leads to: the final count reads the draws made, and
# "Rejouer" (clicked, or Return with PLAY_BY=keys) leads back to the title screen.
check_count_then_replay() {
  local count
  count=$(read_final_count)
  [[ "$count" == "Pioches effectuees: $DRAWS" ]] || fail "final count reads '$count' after $DRAWS draws"
  if [[ ${PLAY_BY:-mouse} == mouse ]]; then
    click_until 540 370 title_screen_shown
  else
    key_until Return title_screen_shown
  fi || fail "\"Rejouer\" does not lead back to the title screen"
}

# The final count on the replay screen, read with OCR: prints the number after "Pioches effectuees:".
read_final_count() {
  "$IM_CONVERT" "$work/shot.ppm" -crop "500x40+$((WIN_X + 290))+$((WIN_Y + 108))" +repage \
    -colorspace Gray -negate -resize 300% "$work/count.png"
  tesseract "$work/count.png" - --psm 7 2>/dev/null | tr -d '\f' | head -n 1
}
