#!/usr/bin/env bash
# What a blind player hears: the built program in a real X window, played by the keyboard, on a
# desktop session of its own (a D-Bus session bus, the accessibility bus its launcher starts)
# with a real speech-dispatcher (tests/support/speechd.sh). One X server, one session and one
# server for every case:
#   - no screen reader: a few draws, and nothing reaches the server;
#   - the desktop's screen reader switch on (the accessibility bus's ScreenReaderEnabled, as
#     GNOME sets it): a whole easy game, every text in French at priority MESSAGE, the cards'
#     names as the Unicode CLDR gives them, in the order played;
#   - the server killed mid-game and started again: the game plays on, speaks again, and logs
#     one line at most;
#   - a socket that refuses: the game plays on, silent, with one line in its log;
#   - the switch off, but Orca itself running on the session: the game is heard;
#   - texts with line breaks and lone dots, through the game's speak() (tests/linux/
#     speak_probe.cpp): each reaches the server whole, none ends its message early.
# Usage: speech_window_test.sh TAVRIN_BINARY SOURCE_DIR SPEAK_PROBE [TRANSCRIPT_FILE]
set -euo pipefail
binary=$1
source_dir=$2
probe=$3
transcript_out=${4:-}
. "$source_dir/tests/linux/lib.sh"
. "$source_dir/tests/support/speechd.sh"
PLAY_BY=keys
cldr=${TAVRIN_CLDR_DIR:-/usr/share/unicode/cldr/common}

speech=$work/speechd
bus_pid=
orca_pid=
# What the session bus started on demand (the accessibility bus, its registry) outlives it for a
# moment, and may still write its sockets into the scratch folder as that is removed: everything
# of the test's session is gone first.
end_session() {
  local pid pids alive
  for _ in $(seq 1 100); do
    mapfile -t pids < <(grep -l -s -F -e "XDG_RUNTIME_DIR=$work/runtime" /proc/[0-9]*/environ | cut -d/ -f3)
    alive=()
    for pid in "${pids[@]}"; do
      [[ $pid != "$$" ]] && kill -0 "$pid" 2>/dev/null && alive+=("$pid")
    done
    ((${#alive[@]} > 0)) || return 0
    kill "${alive[@]}" 2>/dev/null || true
    sleep 0.1
  done
}
cleanup() {
  [[ -z "$orca_pid" ]] || kill "$orca_pid" 2>/dev/null || true
  speechd_stop "$speech"
  [[ -z "$bus_pid" ]] || kill "$bus_pid" 2>/dev/null || true
  end_session
  finish_window_test "$work" "$data_home"
}
trap cleanup EXIT

cp -r "$source_dir/textures" "$source_dir/fonts" "$work/"
start_xvfb
# A session of the test's own: nothing of the machine's desktop, its settings kept in memory.
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime GSETTINGS_BACKEND=memory
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
{ read -r DBUS_SESSION_BUS_ADDRESS; read -r bus_pid; } < <(dbus-daemon --session --fork \
  --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS
eval "export $(speechd_start "$speech")"
make_references 21

# The accessibility bus (started by its first call, as on a desktop) and its screen reader switch.
screen_reader() {
  dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    "variant:boolean:$1" >/dev/null || fail "could not set ScreenReaderEnabled to $1"
}

# The French name of each face, read apart from the build's table.
mapfile -t names < <(python3 "$source_dir/tests/support/french_names.py" \
  "$source_dir/tools/make_assets.cpp" "$cldr")
((${#names[@]} == 63)) || fail "${#names[@]} French names read, not 63"

# Every draw made, as the player saw it: the count, then both faces.
eval "play_lib_$(declare -f draw_pair)"
draw_pair() {
  play_lib_draw_pair "$@"
  echo "$DRAWS $FACE_A $FACE_B" >>"$work/draws.txt"
}
# What the game must have said of those draws and the end, the cursor's places left out.
expected_draw_texts() {
  local count a b verdict
  while read -r count a b; do
    verdict="He non, Dommage..."
    [[ $a == "$b" ]] && verdict="Bien joué !"
    printf "%s\n%s. %s Pioches effectuées : %s. Appuyez sur 'espace' ou le bouton droit de la souris pour cacher les cartes\n" \
      "${names[a]}" "${names[b]}" "$verdict" "$count"
  done <"$work/draws.txt"
}
game_texts() { speechd_queued "$speech" | cut -f2 | grep -v '^ligne ' || true; }
game_log() { cat "$data_home/$TAVRIN_ORGANISATION/$TAVRIN_NAME/gameLogs.txt"; }
speech_log_lines() { game_log | grep -c '^Speech' || true; }
# Draws cards a and b and turns them back; counts a found pair in FOUND.
draw_and_turn_back() {
  draw_pair "$1" "$2"
  local found=0
  [[ $FACE_A == "$FACE_B" ]] && found=1 FOUND=$((FOUND + 1))
  turn_back "$1" "$2" "$found"
}
# grep reads the whole queue: one that stops at an earlier game's same text (-q) would leave the
# queue's reader writing into a closed pipe, and pipefail would take that for no text.
wait_for_text() {
  local deadline=$((SECONDS + $(speechd_wait_seconds)))
  until speechd_queued "$speech" | cut -f2 | grep -xF "$1" >/dev/null; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# No screen reader: the accessibility bus runs, its switch off. The game must never speak.
dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress ||
  fail "no accessibility bus"
start_game "$work" "$binary"
wait_for_screen title_screen_shown || fail "no title screen"
choose_by_keys 0
DRAWS=0 FOUND=0
draw_and_turn_back 0 1
draw_and_turn_back 2 3
escape_ends_game 5
[[ -z $(speechd_queued "$speech") ]] ||
  fail "a player without a screen reader heard the game: $(speechd_queued "$speech")"

# The screen reader switched on: a whole easy game, heard from the title screen to the end.
screen_reader true
: >"$work/draws.txt"
start_game "$work" "$binary"
wait_for_screen title_screen_shown || fail "no title screen"
FOCUS_SHOWN=0 BUTTON=0
choose_by_keys 0
play_game
wait_for_text "Vous avez tout trouvé, bien joué. Pioches effectuées : $DRAWS. Entrée pour rejouer." ||
  fail "the end was not heard; the game said: $(game_texts)"
want=$( {
  echo "Facile, 21 paires"
  expected_draw_texts
  echo "Vous avez tout trouvé, bien joué. Pioches effectuées : $DRAWS. Entrée pour rejouer."
} )
[[ $(game_texts) == "$want" ]] || fail "what the game said: $(diff <(echo "$want") <(game_texts))"
priorities=$(speechd_queued "$speech" | cut -f1 | sort -u)
[[ $priorities == message ]] || fail "texts queued at priorities: $priorities"
# Every text reaches the output, in French (the output runs behind the queue: wait for it).
queued=$(speechd_queued "$speech" | wc -l)
deadline=$((SECONDS + $(speechd_wait_seconds)))
until (($(speechd_spoken "$speech" | grep -c $'\t') >= queued)); do
  ((SECONDS < deadline)) || fail "$queued texts queued, $(speechd_spoken "$speech" | grep -c $'\t') spoken"
  sleep 0.1
done
languages=$(speechd_spoken "$speech" | grep $'\t' | cut -f1 | sort -u)
[[ $languages == fr ]] || fail "texts spoken in: $languages"
# Each whole, in the order queued: the output never cut one.
# The hint's opening quote reaches the output as speech-dispatcher's French symbols read it.
spoken_texts() { speechd_spoken "$speech" | cut -f2 | sed "s/ sur  espace' / sur 'espace' /"; }
[[ $(spoken_texts) == $(speechd_queued "$speech" | cut -f2) ]] ||
  fail "spoken unlike queued: $(diff <(speechd_queued "$speech" | cut -f2) <(spoken_texts))"
[[ -z "$transcript_out" ]] || speechd_spoken "$speech" >"$transcript_out"
heard=$queued
[[ $(speech_log_lines) == 0 ]] || fail "speech logged with the server there: $(game_log)"

# The server killed mid-game and started again, in the next game of the same run.
key_until Return title_screen_shown || fail "\"Rejouer\" does not lead back to the title screen"
FOCUS_SHOWN=1 BUTTON=0
choose_by_keys 0
: >"$work/draws.txt"
DRAWS=0 FOUND=0
draw_and_turn_back 0 1
wait_for_text "$(expected_draw_texts | tail -n 1)" ||
  fail "the second game is not heard: wanted \"$(expected_draw_texts | tail -n 1)\", the last queued: $(speechd_queued "$speech" | tail -n 3); the log: $(game_log)"
speechd_stop "$speech"
draw_and_turn_back 2 3
draw_and_turn_back 4 5
rm -f "$speech/log/speech-dispatcher.log"
speechd_start "$speech" >/dev/null
# Each arrow is said: move until the game is heard again.
deadline=$((SECONDS + $(speechd_wait_seconds)))
until [[ -n $(speechd_queued "$speech") ]]; do
  ((SECONDS < deadline)) || fail "the game is not heard again once the server is back"
  key_until Left true
  key_until Right true
  sleep 0.2
done
draw_and_turn_back 6 7
wait_for_text "$(expected_draw_texts | tail -n 1)" || fail "the draw after the restart is not heard"
((DRAWS == 4)) || fail "$DRAWS draws counted"
escape_ends_game 5
(($(speech_log_lines) <= 1)) || fail "the server's absence logged more than once: $(game_log)"

# What the library would not escape: a dot alone after a bare line feed ends a message, and what
# follows is read as the server's commands.
before=$(speechd_queued "$speech" | wc -l)
"$probe" $'un\n.\nQUIT\ndeux' $'.\r\n.\r\nSET SELF PRIORITY important' 'trois'
want=$'message\tun . QUIT deux\nmessage\t.  .  SET SELF PRIORITY important\nmessage\ttrois'
[[ $(speechd_queued "$speech" | tail -n +$((before + 1))) == "$want" ]] ||
  fail "texts with line breaks reached the server as: $(speechd_queued "$speech" | tail -n +$((before + 1)))"

# A socket nobody answers on: the game plays as ever, and says why it is silent once.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/refusing"
export SPEECHD_ADDRESS=unix_socket:$work/refusing
start_game "$work" "$binary"
wait_for_screen title_screen_shown || fail "no title screen"
FOCUS_SHOWN=0 BUTTON=0
choose_by_keys 0
DRAWS=0 FOUND=0
draw_and_turn_back 0 1
draw_and_turn_back 2 3
# Long enough for the game to ask the server again, more than once (every two seconds).
end=$((SECONDS + 6))
while ((SECONDS < end)); do
  key_until Left true
  key_until Right true
done
escape_ends_game 5
[[ $(speech_log_lines) == 1 ]] || fail "a refused connection logged $(speech_log_lines) lines: $(game_log)"
game_log | grep '^Speech'

# The switch off, and Orca started by hand on this session (it sets no switch): heard all the same.
export SPEECHD_ADDRESS=unix_socket:$speech/socket
screen_reader false
mkdir -p "$work/home"
# Orca refuses to start beside another Orca of the same user, whatever its session (a browser
# test's, say): in a process namespace of its own it sees none. The game, outside, sees it.
HOME=$work/home unshare --user --map-current-user --pid --fork --kill-child --mount-proc orca \
  >"$work/orca.out" 2>&1 &
orca_pid=$!
# Up once it has said something ("Screen reader on.", in its own markup).
deadline=$((SECONDS + $(speechd_wait_seconds)))
until (($(speechd_queued "$speech" | wc -l) > before)); do
  ((SECONDS < deadline)) || fail "Orca does not speak: $(cat "$work/orca.out")"
  sleep 0.1
done
start_game "$work" "$binary"
wait_for_screen title_screen_shown || fail "no title screen"
before=$(speechd_queued "$speech" | wc -l)
xdotool key Down
deadline=$((SECONDS + $(speechd_wait_seconds)))
until speechd_queued "$speech" | tail -n +$((before + 1)) | grep -xF $'message\tFacile, 21 paires' >/dev/null; do
  ((SECONDS < deadline)) || fail "the game is not heard while Orca runs"
  sleep 0.1
done
escape_ends_game 5
echo "heard: a whole easy game in $heard French texts at MESSAGE; silent without a screen reader;" \
  "heard again after the server came back; silent when refused; heard beside Orca started by hand"
