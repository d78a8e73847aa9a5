#!/usr/bin/env bash
# Less motion on Linux: the built program in a real X window whose desktop publishes
# Gtk/EnableAnimations through XSETTINGS (a real manager, xsettingsd). Animations off: the title
# screen's four vignettes stand still, face up. Switched on while the screen is open: they turn.
# Usage: motion_window_test.sh TAVRIN_BINARY SOURCE_DIR
set -euo pipefail
binary=$1
source_dir=$2
. "$source_dir/tests/linux/lib.sh"

settings_pid=
cleanup() {
  [[ -z "$settings_pid" ]] || kill "$settings_pid" 2>/dev/null || true
  finish_window_test "$work" "$data_home"
}
trap cleanup EXIT

cp -r "$source_dir/textures" "$source_dir/fonts" "$work/"
start_xvfb
echo "Gtk/EnableAnimations 0" >"$work/xsettingsd.conf"
xsettingsd -c "$work/xsettingsd.conf" >"$work/xsettingsd.out" 2>&1 &
settings_pid=$!
deadline=$((SECONDS + 10 * ${TAVRIN_TIMEOUT_SCALE:-1}))
until dump_xsettings 2>/dev/null | grep -qx 'Gtk/EnableAnimations 0'; do
  ((SECONDS < deadline)) || fail "xsettingsd does not publish the setting: $(cat "$work/xsettingsd.out")"
  sleep 0.1
done

start_game "$work" "$binary"
wait_for_screen title_screen_shown || fail "no title screen"
# The four corners, as one signature.
corners() {
  local xy
  for xy in "88 88" "912 88" "88 572" "912 572"; do
    # shellcheck disable=SC2086
    set -- $xy
    signature_of "$work/shot.ppm" -crop "80x80+$((WIN_X + $1))+$((WIN_Y + $2))" +repage
  done
}
shot
still=$(corners)
# Face up: each corner shows a picture, not the card back.
back=$(signature_of "$source_dir/textures/back.png" -background "rgb($GREEN)" -flatten)
for xy in "96 96" "920 96" "96 580" "920 580"; do
  # shellcheck disable=SC2086
  set -- $xy
  [[ $(signature_of "$work/shot.ppm" -crop "64x64+$((WIN_X + $1))+$((WIN_Y + $2))" +repage) != "$back" ]] ||
    fail "a vignette shows its back at ($1, $2) while animations are off"
done
# Longer than a vignette's turn and the pause between two turns.
end=$((SECONDS + 4))
while ((SECONDS < end)); do
  shot
  [[ $(corners) == "$still" ]] || fail "the vignettes move while the desktop asks for no animations"
done

echo "Gtk/EnableAnimations 1" >"$work/xsettingsd.conf"
kill -HUP "$settings_pid"
moved() { [[ $(corners) != "$still" ]]; }
wait_for_screen moved || fail "the vignettes stay still once animations are on again"
escape_ends_game 5
echo "vignettes still while Gtk/EnableAnimations is 0, turning again once it is 1"
