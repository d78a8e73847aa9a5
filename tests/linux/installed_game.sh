# shellcheck shell=bash
# Sourced by the install tests, after scripts/lib/xvfb.sh: checks on an installed game.

# The installed manual pages (English and French, plain or gzipped) under MAN_DIR render with
# no groff warning at all and say what the game needs to say.
check_man_pages() {
  local man_dir=$1 page out err lang
  for lang in en fr; do
    if [[ $lang == en ]]; then page=$man_dir/man6/tavrin.6; else page=$man_dir/fr/man6/tavrin.6; fi
    [[ -f $page ]] || page=$page.gz
    [[ -f $page ]] || fail "no $lang manual page under $man_dir"
    err=$(mktemp)
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>"$err") ||
      fail "man -l $page failed: $(cat "$err")"
    [[ ! -s $err ]] || fail "$page renders with warnings: $(cat "$err")"
    rm -f "$err"
    # Each page names the game, the quit key and the log file.
    if [[ $lang == en ]]; then
      { grep -q '^NAME' <<<"$out" && grep -q 'Escape' <<<"$out"; } || fail "$page: no NAME or Escape"
    else
      { grep -q '^NOM' <<<"$out" && grep -q 'Échap' <<<"$out"; } || fail "$page: no NOM or Échap"
    fi
    grep -q 'Brindlecot/Tavrin/gameLogs.txt' <<<"$out" || fail "$page does not say where the log is"
  done
}

# Starts COMMAND from / in the X server of start_xvfb, with its log in DATA_HOME: the window
# (class tavrin) shows the title screen's three buttons, and Escape ends the game with status 0.
# Sets and clears app_pid, which finish_window_test kills on failure.
check_title_screen_and_escape() {
  local command=$1 data_home=$2 shot win status
  (cd / && exec env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER XDG_DATA_HOME="$data_home" \
    "$command") &
  app_pid=$!
  win=$(wait_for_window "Tavrin - jeu de m") || fail "no window"
  window_origin "$win"
  sleep 0.5

  # Desktop shells match the window to the entry's StartupWMClass through this.
  xprop -id "$win" WM_CLASS | grep -q '"tavrin"' || fail "window class: $(xprop -id "$win" WM_CLASS)"

  shot=$(mktemp --suffix=.png)
  screenshot "$shot"
  local green="0,127,14" y
  [[ $(pixel_at "$shot" $((WIN_X + 540)) $((WIN_Y + 200))) == "$green" ]] ||
    fail "title screen background is $(pixel_at "$shot" $((WIN_X + 540)) $((WIN_Y + 200)))"
  for y in 292 420 548; do
    [[ $(pixel_at "$shot" $((WIN_X + 540)) $((WIN_Y + y))) != "$green" ]] ||
      fail "no button at (540, $y): the data was not found"
  done
  rm -f "$shot"

  press_key Escape
  for _ in $(seq 1 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "still running 5 s after Escape"
  status=0
  wait "$app_pid" || status=$?
  app_pid=
  [[ $status -eq 0 ]] || fail "exit status $status"
}
