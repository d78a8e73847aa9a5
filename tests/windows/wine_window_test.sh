#!/usr/bin/env bash
# The Windows zip played under Wine, in a real X window. Unzipped into a folder with an accent
# and a space, for a user whose name has accents (the log's path then holds them), and started
# from its folder as Explorer does: the title screen, a whole easy game read off the screen and
# played by the keyboard alone, "Rejouer" (by Return) back to the title screen, a draw by the
# mouse, Escape, and the log in the profile's AppData. The display
# is scaled to 150% (144 DPI), as on many laptops: the manifest keeps the window's size in
# pixels. (tests/windows/zip_test.sh reads the zip and the program's file.)
# Usage: wine_window_test.sh ZIP SOURCE_DIR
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

# No SDL_RENDER_DRIVER: the accelerated renderer (Direct3D over the X server's OpenGL) is used.
(cd "$game" && exec env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER WINEDEBUG=-all,err+module,+loaddll \
   timeout 600 wine Tavrin.exe >"$work/wine.log" 2>&1) &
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

wait_for_screen title_screen_shown || fail "no title screen: three buttons and four vignettes"
# A whole game by the keyboard alone, through Windows' keyboard input: the arrows, Return and the
# space bar, and Return on "Rejouer".
PLAY_BY=keys
choose_by_keys 0
play_game
check_count_then_replay
# Then the mouse: "Facile" clicked, one draw turned by clicks and back by the right button.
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
((status == 0)) || fail "exit status $status; Wine said: $(grep -v ':trace:loaddll:' "$work/wine.log" | tail -n 20)"

grep -qi 'Loaded L".*\\d3d9.dll"' "$work/wine.log" || fail "Direct3D 9 was never loaded"
! grep -qi 'Loaded L".*\\d3d11.dll"' "$work/wine.log" || fail "Direct3D 9 failed: SDL tried Direct3D 11"

log="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/$TAVRIN_ORGANISATION/$TAVRIN_NAME/gameLogs.txt"
[[ -f "$log" ]] || fail "no log at $log"
# A text-mode stream on Windows: CR LF line ends.
expected=$'SDL2 was properly initialized\r\nSDL2 TTF was properly initialized\r\n'
[[ "$(cat "$log"; echo .)" == "$expected." ]] || fail "log is: $(od -c "$log" | head)"
echo "Wine: window, title screen, a whole game by the keys, replay by Return, a draw by the mouse, Escape, log, Direct3D 9: all as expected"
