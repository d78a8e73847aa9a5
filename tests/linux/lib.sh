# shellcheck shell=bash disable=SC2154 # source_dir is the caller's
# Sourced first by the Linux tests, once the caller has set source_dir: the facts (TAVRIN_<KEY>),
# the X server helper, the play library, and two scratch folders, work and data_home (the game's
# XDG_DATA_HOME), removed on exit with the X server and any game still running.
. "$source_dir/scripts/lib/facts.sh"
. "$source_dir/scripts/lib/xvfb.sh"
. "$source_dir/tests/support/play_lib.sh"

work=$(mktemp -d)
data_home=$(mktemp -d)
app_pid=
trap 'finish_window_test "$work" "$data_home"' EXIT

# The French texts call the game by its kind: the description less "NAME, ".
TAVRIN_KIND=${TAVRIN_DESCRIPTION#"$TAVRIN_NAME, "}

# Starts COMMAND from DIR in the X server of start_xvfb, with its log in data_home, and waits for
# its window. Sets app_pid (finish_window_test kills it on failure), win, WIN_X and WIN_Y.
start_game() {
  (cd "$1" && exec env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER XDG_DATA_HOME="$data_home" "$2") &
  app_pid=$!
  win=$(wait_for_window "$TAVRIN_NAME") || fail "no window"
  window_origin "$win"
}

# Escape ends the game within SECONDS, with status 0.
escape_ends_game() {
  local status=0
  escape_until_exit "$app_pid" "$1" || fail "still running $1 s after Escape"
  wait "$app_pid" || status=$?
  app_pid=
  [[ $status -eq 0 ]] || fail "exit status $status"
}

# Starts COMMAND from /: its window, of class tavrin, shows the title screen (so the data was
# found), and Escape ends the game with status 0.
check_title_screen_and_escape() {
  start_game / "$1"
  # Desktop shells match the window to the entry's StartupWMClass through this.
  xprop -id "$win" WM_CLASS | grep -q '"tavrin"' || fail "window class: $(xprop -id "$win" WM_CLASS)"
  wait_for_screen title_screen_shown || fail "no title screen: three buttons and four vignettes"
  escape_ends_game 5
}

# The date of debian/changelog's newest entry (YYYY-MM-DD) as written, whatever its offset from UTC.
changelog_date() {
  LC_ALL=C date -d "$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Date |
    sed 's/ [-+][0-9]*$//')" +%F
}

# Fails unless the rendered page ($out, $page) holds each text.
has() {
  local text
  for text; do grep -qF "$text" <<<"$out" || fail "$page does not say '$text'"; done
}

# The installed manual pages (English and French, plain or gzipped) under MAN_DIR: headed with
# the version and the date of debian/changelog's newest entry, rendered with no groff warning at
# all, and saying what the game needs to say, the facts as facts.env has them.
check_man_pages() {
  local man_dir=$1 page out err lang section date
  date=$(changelog_date)
  for lang in en fr; do
    if [[ $lang == en ]]; then
      page=$man_dir/man6/tavrin.6 section=Games
    else
      page=$man_dir/fr/man6/tavrin.6 section=Jeux
    fi
    [[ -f $page ]] || page=$page.gz
    [[ -f $page ]] || fail "no $lang manual page under $man_dir"
    zcat -f "$page" | grep -qxF ".TH TAVRIN 6 $date \"$TAVRIN_NAME $TAVRIN_VERSION\" \"$section\"" ||
      fail "$page is not headed with $date and $TAVRIN_VERSION: $(zcat -f "$page" | grep '^\.TH')"
    err=$(mktemp)
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>"$err") ||
      fail "man -l $page failed: $(cat "$err")"
    [[ ! -s $err ]] || fail "$page renders with warnings: $(cat "$err")"
    rm -f "$err"
    # One line, every run of spaces (no-break ones too) as one: the text whatever its line breaks.
    out=${out//$'\xc2\xa0'/ }
    out=$(tr -s ' \n' ' ' <<<"${out//$'\xe2\x80\xaf'/ }")
    # The name line, the quit key, the taps of a touch screen, the window's size, the log.
    if [[ $lang == en ]]; then
      has 'NAME tavrin - memory card game: find the pairs' 'Escape ends the game' \
        'a tap on a touch screen does what the left mouse button does,' \
        'a tap anywhere turns them back' \
        'While a screen reader runs, the game says in French, through speech-dispatcher(1),'
    else
      has "NOM tavrin - $TAVRIN_KIND : trouvez les paires" 'Échap quitte le jeu' \
        "toucher un écran tactile fait comme le bouton gauche" \
        "toucher l’écran n’importe où les cache" \
        "Pendant qu’un lecteur d’écran tourne, le jeu dit en français, par speech-dispatcher(1),"
    fi
    has "$TAVRIN_WINDOW_WIDTH × $TAVRIN_WINDOW_HEIGHT pixels" \
      "$TAVRIN_ORGANISATION/$TAVRIN_NAME/gameLogs.txt"
  done
}
