#!/usr/bin/env bash
# The Windows zip played under Wine, in a real X window. Unzipped into a folder with an accent
# and a space, for a user whose name has accents (the log's path then holds them), and started
# from its folder as Explorer does, twice in one Wine prefix and server:
# - with a UIAutomationCore.dll of the test's own (tests/windows/uia_recorder.c) that writes down
#   each notification: the title screen, a whole easy game read off the screen and played by the
#   keyboard alone, "Rejouer" (by Return) back to the title screen, Escape; the texts a screen
#   reader gets, in order, from a child of the game's window that hands its element out, and
#   that element given up at the end. The display is scaled to 150% (144 DPI), as on many
#   laptops: the manifest keeps the window's size in pixels.
# - with Wine's own, which lacks the notification call, and the system's animations turned off
#   in its settings (they are on in the first run, and the vignettes turn there): the title
#   screen's vignettes stand still, then a draw by the mouse, Escape, and the log in the
#   profile's AppData, with not a word about speech in it. (A running Wine program keeps the
#   settings it read: a switch made while the game runs does not reach it under Wine.) (tests/windows/zip_test.sh reads the zip and the program's file.)
# Usage: wine_window_test.sh ZIP SOURCE_DIR   (TAVRIN_WINE_NOTIFICATIONS=FILE keeps the recording)
set -euo pipefail
zip=$1
source_dir=$2
. "$source_dir/scripts/lib/facts.sh"
. "$source_dir/scripts/lib/xvfb.sh"
. "$source_dir/tests/support/play_lib.sh"
WAIT_SECONDS=60    # start-up under Wine and llvmpipe takes seconds

# The client area, measured twice: the X window Wine gives it, and the screen, where the title
# screen's green ends after the window's last column and row. Sets WIDTH and HEIGHT.
client_area_has_its_size() {
  local w=$TAVRIN_WINDOW_WIDTH h=$TAVRIN_WINDOW_HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
  ((WIDTH == w && HEIGHT == h)) && wait_for_screen title_screen_shown &&
    [[ $(px $((w - 1)) $((h - 1))) == "$GREEN" && $(px "$w" $((h - 1))) != "$GREEN" &&
       $(px $((w - 1)) "$h") != "$GREEN" ]]
}

# The cards' French names as a screen reader must hear them, one a line in face order, read
# apart from the build's table.
french_names() {
  python3 "$source_dir/tests/support/french_names.py" "$source_dir/tools/make_assets.cpp" \
    "${TAVRIN_CLDR_DIR:-/usr/share/unicode/cldr/common}"
}

# Every draw the game sees, as play_lib.sh's draw_pair makes it: "a b FACE_A FACE_B".
DRAWN=()
eval "played_$(declare -f draw_pair)"
draw_pair() {
  played_draw_pair "$@"
  DRAWN+=("$1 $2 $FACE_A $FACE_B")
}

# What the recording must read after the keyboard game: the easy button, then for each draw the
# place the ring stops on and the card's name, the place and the verdict with the count, and the
# end. Lines "place R C" stand for the place's own text, which the ring's way there may say
# more of (tested apart).
expected_transcript() {
  local -a names
  local d a b fa fb k=0 verdict
  mapfile -t names < <(french_names)
  echo "Facile, 21 paires"
  for d in "${DRAWN[@]}"; do
    read -r a b fa fb <<<"$d"
    k=$((k + 1))
    [[ $fa == "$fb" ]] && verdict="Bien joué !" || verdict="He non, Dommage..."
    echo "ligne $((a / COLUMNS + 1)), colonne $((a % COLUMNS + 1)), carte cachée"
    echo "${names[fa]}"
    echo "ligne $((b / COLUMNS + 1)), colonne $((b % COLUMNS + 1)), carte cachée"
    echo "${names[fb]}. $verdict Pioches effectuées : $k. Appuyez sur 'espace' ou le bouton droit de la souris pour cacher les cartes"
  done
  echo "Vous avez tout trouvé, bien joué. Pioches effectuées : $k. Entrée pour rejouer."
}

# The recording's texts, each place said on the ring's way kept only where the ring stops (the
# place said last before another text): keys typed together may reach the game in one turn of
# its loop or several.
recorded_transcript() {
  awk -F'\t' '$1 == "notify" {
      place = $2 ~ /^ligne [0-9]+, colonne [0-9]+, /
      if (held != "" && !place) print held
      held = ""
      if (place) held = $2; else print $2
    }
    END { if (held != "") print held }' "$1"
}

# Vignettes i (0 to 3) at rest in the latest screenshot: each shows its own face, whole. The
# title screen draws pictures 17, 5, 43 and 53 around these centres.
VIGNETTE_PICTURES=(17 5 43 53)
VIGNETTE_CENTRES=("128 128" "952 128" "128 612" "952 612")
vignettes_at_rest() {
  local i cx cy
  for i in 0 1 2 3; do
    read -r cx cy <<<"${VIGNETTE_CENTRES[i]}"
    paste -d' ' <(signature_of "$work/shot.ppm" -crop "64x64+$((WIN_X + cx - 32))+$((WIN_Y + cy - 32))" +repage) \
      <(echo "${VIGNETTE_REFS[i]}") |
      awk '{ n = NF / 2; for (i = 1; i <= n; i++) { v = $i - $(i + n); d += v < 0 ? -v : v } }
           END { exit !(d <= 10 * n) }' || return 1
  done
}
vignettes_moving() { ! vignettes_at_rest; }
# The vignettes at rest in every screenshot for 3 s: longer than one whole turn (1.28 s), which
# a moving title screen starts at once.
vignettes_stand_still() {
  local until=$((SECONDS + 3)) shots=0
  while ((SECONDS <= until || shots < 5)); do
    shot
    vignettes_at_rest || return 1
    shots=$((shots + 1))
  done
}

work=$(mktemp -d)
app_pid=
cleanup() {
  if [[ -d "${WINEPREFIX:-}" ]]; then timeout 30 wineserver -k 2>/dev/null || true; fi
  finish_window_test "$work"
}
trap cleanup EXIT

user=$'H\xc3\xa9l\xc3\xa8ne'   # as UTF-8 bytes: \u escapes depend on the locale
game="$work/Jeux de $user/Tavrin"
mkdir -p "$work/Jeux de $user"
unzip -q "$zip" -d "$work/Jeux de $user"

export WINEPREFIX="$work/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" USER="$user"
# The test's own Windows programs: the recording DLL, and the system settings' switches.
x86_64-w64-mingw32-gcc-posix -O2 -Wall -Wextra -Werror -shared -o "$work/UIAutomationCore.dll" \
  "$source_dir/tests/windows/uia_recorder.c" -luuid || fail "could not build the recording UIAutomationCore.dll"
x86_64-w64-mingw32-gcc-posix -O2 -Wall -Wextra -Werror -o "$work/settings.exe" "$source_dir/tests/windows/settings.c" ||
  fail "could not build settings.exe"
# Wine names the profile's folders in the locale's character set: UTF-8, as on a desktop, so
# that the log's path below is the one Wine writes.
export LC_ALL=C.UTF-8
# err+module names a missing DLL (otherwise a silent exit 53); loaddll shows the renderer's DLLs.
export WINEDEBUG=-all,err+module
start_xvfb
mkdir -p "$WINEPREFIX"
wineserver -p  # one server for the whole test: wineboot, reg and the game
timeout 180 wine wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -n 5 "$work/wineboot.log")"
# A crash exits at once instead of waiting on a dialog.
timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  >/dev/null 2>&1 || fail "could not turn Wine's crash dialog off"
# The oldest Windows the read-mes promise, and the display scaled to 150%.
if ! { timeout 60 wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1 &&
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
    >/dev/null 2>&1; }; then
  fail "could not set Windows 10 at 144 DPI"
fi

# The recording DLL beside the program, where Windows looks first, and preferred to Wine's.
cp "$work/UIAutomationCore.dll" "$game/"
record="$work/notifications.txt"
: >"$record"
TAVRIN_UIA_RECORD=$(winepath -w "$record")
export TAVRIN_UIA_RECORD
# No SDL_RENDER_DRIVER: the accelerated renderer (Direct3D over the X server's OpenGL) is used.
(cd "$game" && exec env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER WINEDEBUG=-all,err+module,+loaddll \
   WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n" timeout 600 wine Tavrin.exe >"$work/wine.log" 2>&1) &
app_pid=$!
# xdotool matches titles as the C locale reads them: the title up to its first accent.
win=$(wait_for_window "${TAVRIN_WINDOW_TITLE%%[^ -~]*}" 60) ||
  fail "no window; Wine said: $(tail -n 20 "$work/wine.log")"
window_origin "$win"
# The title as the program gives it in UTF-8, through Windows' UTF-16 and back.
title=$(window_title "$win")
[[ $title == "$TAVRIN_WINDOW_TITLE" ]] || fail "window title is '$title', not '$TAVRIN_WINDOW_TITLE'"
client_area_has_its_size "$win" ||
  fail "window is ${WIDTH}x$HEIGHT at 144 DPI, not ${TAVRIN_WINDOW_WIDTH}x$TAVRIN_WINDOW_HEIGHT"
make_references "$EASY_PAIRS"
VIGNETTE_REFS=()
for n in "${VIGNETTE_PICTURES[@]}"; do
  VIGNETTE_REFS+=("$(signature_of "$source_dir/textures/$n.png" -background "rgb($GREEN)" -flatten)")
done

wait_for_screen title_screen_shown || fail "no title screen: three buttons and four vignettes"
# The system's animations on, as Wine starts: the vignettes turn.
wait_for_screen vignettes_moving || fail "the vignettes stand still while the system's animations are on"
# A whole game by the keyboard alone, through Windows' keyboard input: the arrows, Return and the
# space bar, and Return on "Rejouer".
PLAY_BY=keys
choose_by_keys 0
play_game
check_count_then_replay
escape_until_exit "$app_pid" 10 || fail "still running 10 s after Escape"
status=0
wait "$app_pid" || status=$?
app_pid=
((status == 0)) || fail "exit status $status; Wine said: $(grep -v ':trace:loaddll:' "$work/wine.log" | tail -n 20)"
grep -qi 'Loaded L".*\\d3d9.dll"' "$work/wine.log" || fail "Direct3D 9 was never loaded"
! grep -qi 'Loaded L".*\\d3d11.dll"' "$work/wine.log" || fail "Direct3D 9 failed: SDL tried Direct3D 11"
grep -qi 'Loaded L".*Tavrin.*UIAutomationCore.dll" at .*: native' "$work/wine.log" ||
  fail "the recording UIAutomationCore.dll was not loaded: $(grep -i uiautomation "$work/wine.log")"

# Kept where TAVRIN_WINE_NOTIFICATIONS says, for a person to read.
[[ -z ${TAVRIN_WINE_NOTIFICATIONS:-} ]] || cp "$record" "$TAVRIN_WINE_NOTIFICATIONS"
# The texts, in order, in French, each from the game's window as a screen reader finds it.
transcript=$(recorded_transcript "$record")
diff <(expected_transcript) <(echo "$transcript") >"$work/transcript.diff" ||
  fail "the notifications are not the game's texts (expected <, recorded >):"$'\n'"$(cat "$work/transcript.diff")"
# Kind 2 (action completed), processing 2 (all: queued after what the reader is saying, never
# cutting it, never dropped), from a child of the game's window that answers WM_GETOBJECT with
# that element, which the game holds once.
awk -F'\t' -v title="$TAVRIN_WINDOW_TITLE" '$1 == "notify" &&
    !($3 == 2 && $4 == 2 && $5 == "Tavrin" && $6 == "child" && $7 == title && $8 == "answers" && $9 == 1)' \
  "$record" >"$work/wrong.txt"
[[ ! -s "$work/wrong.txt" ]] || fail "notifications not as a screen reader needs them:"$'\n'"$(head -n 5 "$work/wrong.txt")"
# Every place said on the ring's way is a place of the board.
awk -F'\t' '$1 == "notify" && $2 ~ /^ligne/ &&
    $2 !~ /^ligne [1-6], colonne ([1-9]|1[0-4]), (carte cachée|place vide)$/' "$record" >"$work/wrong.txt"
[[ ! -s "$work/wrong.txt" ]] || fail "a place said on the ring's way is no place of the board: $(head -n 3 "$work/wrong.txt")"
# At the end, the element given up by its window, disconnected with the game's one reference,
# and that one released.
[[ $(grep -v '^notify' "$record") == $'release\twindow\ndisconnect\t1\nfinal\t0' &&
   $(tail -n 1 "$record") == $'final\t0' ]] ||
  fail "the element is not given up once at the end: $(grep -v '^notify' "$record")"

# Wine's own UIAutomationCore.dll from here on: the program goes without the notification call.
rm "$game/UIAutomationCore.dll"
# Animations off in the system's settings before the game starts.
timeout 60 wine "$work/settings.exe" animations off || fail "could not turn the system's animations off"
(cd "$game" && exec env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER WINEDEBUG=-all,err+module,+loaddll \
   timeout 600 wine Tavrin.exe >"$work/wine.log" 2>&1) &
app_pid=$!
win=$(wait_for_window "${TAVRIN_WINDOW_TITLE%%[^ -~]*}" 60) ||
  fail "no window with Wine's UIAutomationCore.dll; Wine said: $(tail -n 20 "$work/wine.log")"
window_origin "$win"
wait_for_screen title_screen_shown || fail "no title screen with Wine's UIAutomationCore.dll"
vignettes_stand_still || fail "the vignettes turn while the system's animations are off"

# The mouse: "Facile" clicked, one draw turned by clicks (each speaking) and back by the right
# button.
PLAY_BY=mouse
click_until 540 292 cell_shows 0 back || fail "no easy board by the mouse"
DRAWS=0
draw_pair 0 1
xdotool click 3
[[ $FACE_A == "$FACE_B" ]] && want=empty || want=back
wait_for_screen cells_show "$want" 0 1 || fail "the right button does not turn the draw back"

escape_until_exit "$app_pid" 10 || fail "still running 10 s after Escape"
status=0
wait "$app_pid" || status=$?
app_pid=
((status == 0)) || fail "exit status $status with Wine's UIAutomationCore.dll; Wine said: $(grep -v ':trace:loaddll:' "$work/wine.log" | tail -n 20)"
# The game did ask Wine's own for the call, and went on without it.
grep -qi 'Loaded L".*\\uiautomationcore.dll" at .*: builtin' "$work/wine.log" ||
  fail "Wine's own UIAutomationCore.dll was never loaded: $(grep -i uiautomation "$work/wine.log")"

log="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/$TAVRIN_ORGANISATION/$TAVRIN_NAME/gameLogs.txt"
[[ -f "$log" ]] || fail "no log at $log"
# A text-mode stream on Windows: CR LF line ends.
expected=$'SDL2 was properly initialized\r\nSDL2 TTF was properly initialized\r\n'
[[ "$(cat "$log"; echo .)" == "$expected." ]] || fail "log is: $(od -c "$log" | head)"
echo "Wine: window, title screen, a whole game by the keys with its $(grep -c '^notify' "$record") notifications, replay by Return, Escape, Direct3D 9; without the notification call: vignettes still while animations are off, a draw by the mouse, Escape, log: all as expected"
