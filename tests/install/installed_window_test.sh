#!/usr/bin/env bash
# The installed command, from a moved prefix, through a symlink, started from / under Xvfb:
# the title screen shows its buttons and Escape ends it with status 0.
# Usage: installed_window_test.sh CMAKE_COMMAND BINARY_DIR SOURCE_DIR
set -euo pipefail
cmake_command=$1
binary_dir=$2
source_dir=$3
. "$source_dir/tests/support/xvfb.sh"

root=$(mktemp -d)
data_home=$(mktemp -d)
app_pid=
trap 'finish_window_test "$root" "$data_home"' EXIT

"$cmake_command" --install "$binary_dir" --prefix "$root/staged" >/dev/null
# A space in the new place catches unquoted paths in the launcher.
prefix="$root/moved prefix"
mv "$root/staged" "$prefix"
mkdir "$root/links"
ln -s "$prefix/bin/tavrin" "$root/links/tavrin"
before=$(cd "$prefix" && find . -exec stat -c '%n %s %Y' {} + | sort)

start_xvfb
(cd / && exec env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER XDG_DATA_HOME="$data_home" \
  "$root/links/tavrin") &
app_pid=$!
win=$(wait_for_window "Tavrin - jeu de m") || fail "no window"
window_origin "$win"
sleep 0.5

# Desktop shells match the window to the entry's StartupWMClass through this.
xprop -id "$win" WM_CLASS | grep -q '"tavrin"' || fail "window class: $(xprop -id "$win" WM_CLASS)"

screenshot "$root/shot.png"
px() { pixel_at "$root/shot.png" "$((WIN_X + $1))" "$((WIN_Y + $2))"; }
green="0,127,14"
[[ $(px 540 200) == "$green" ]] || fail "title screen background is $(px 540 200)"
for y in 292 420 548; do
  [[ $(px 540 "$y") != "$green" ]] || fail "no button at (540, $y): the data was not found"
done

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

# The game runs inside the installed data directory; it must leave the prefix as it was.
after=$(cd "$prefix" && find . -exec stat -c '%n %s %Y' {} + | sort)
[[ "$before" == "$after" ]] || fail "the run changed the prefix: $(diff <(echo "$before") <(echo "$after") || true)"
echo "installed command: title screen from /, through a symlink into a moved prefix, Escape: as expected"
