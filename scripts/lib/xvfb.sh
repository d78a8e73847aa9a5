# shellcheck shell=bash
# Sourced by the real-window tests: a private X server, the built program in it, screenshots.
# Needs Xvfb, xdotool, xdpyinfo and ImageMagick's import/convert.

IM_CONVERT=/usr/bin/convert   # a stand-in convert may shadow ImageMagick's on PATH
IM_IMPORT=/usr/bin/import

# Starts a private Xvfb and exports DISPLAY. The server picks a free display number itself
# (-displayfd), so tests running side by side never share or fight over one.
start_xvfb() {
  local fifo_dir display
  fifo_dir=$(mktemp -d)
  mkfifo "$fifo_dir/display"
  # -noreset: without it the server resets when its last client leaves and refuses the next
  # connection for a moment.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$fifo_dir/display" \
    >/dev/null 2>&1 &
  XVFB_PID=$!
  display=$(timeout 10 head -n 1 "$fifo_dir/display" || true)
  rm -rf "$fifo_dir"
  [[ -n "$display" ]] || { echo "could not start Xvfb" >&2; return 1; }
  export DISPLAY=":${display}"
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "Xvfb on $DISPLAY does not answer" >&2
  return 1
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# For the EXIT trap of a window test: kills the program under test ($app_pid, if any), stops the
# server and removes the given scratch directories.
finish_window_test() {
  if [[ -n "${app_pid:-}" ]]; then kill -9 "$app_pid" 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$@"
}

stop_xvfb() {
  [[ -n "${XVFB_PID:-}" ]] && { kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; }
  XVFB_PID=
}

# Waits until a window whose title starts with this (ASCII) text is mapped, for at most the given
# number of seconds (10 by default); prints its id.
wait_for_window() {
  local title=$1 id
  for _ in $(seq 1 $((${2:-10} * 20))); do
    id=$(xdotool search --onlyvisible --name "^${title}" 2>/dev/null | head -n 1)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# Window-relative geometry: sets WIN_X and WIN_Y (the top-left of the client area on screen).
window_origin() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  WIN_X=$X
  WIN_Y=$Y
}

screenshot() { "$IM_IMPORT" -window root "$1"; }

# Prints "r,g,b" of the pixel at screen (x, y) of a screenshot.
pixel_at() {
  "$IM_CONVERT" "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Moves the pointer to window-relative (x, y) and clicks the left button, with no hold: the game
# sees a press even when its release comes before the game's next turn.
click_at() {
  xdotool mousemove "$((WIN_X + $1))" "$((WIN_Y + $2))"
  sleep 0.1
  xdotool click 1
  sleep 0.1
}

press_key() { xdotool key "$1"; }
