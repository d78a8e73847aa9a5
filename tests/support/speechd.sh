#!/usr/bin/env bash
# A real speech-dispatcher of the tests' own, on a socket in a scratch folder, whose one output
# module writes each text it is given to a file instead of a sound card. Screen readers and the
# game reach it as a player's would, through SPEECHD_ADDRESS. Its log, at the most detailed level,
# tells the priority of every message queued.
#
# Usage: tests/support/speechd.sh start DIR    starts it (DIR is created), waits until it
#                                              answers, prints SPEECHD_ADDRESS=...
#        tests/support/speechd.sh stop DIR     ends it, and waits for it to be gone
#        tests/support/speechd.sh spoken DIR   what reached the output, a text a line:
#                                              LANGUAGE<tab>TEXT, oldest first
#        tests/support/speechd.sh queued DIR   what was queued, a text a line:
#                                              PRIORITY<tab>TEXT (important, message, text,
#                                              notification or progress)
# Sourced, it defines speechd_start, speechd_stop, speechd_spoken and speechd_queued with the
# same arguments. WAIT_SECONDS (default 30, times TAVRIN_TIMEOUT_SCALE) bounds the waits.

# What speechd_start says to see the server answer; never reported as spoken or queued.
speechd_ready="speechd.sh ready"

speechd_wait_seconds() { echo $(( ${WAIT_SECONDS:-30} * ${TAVRIN_TIMEOUT_SCALE:-1} )); }

speechd_start() {
  local dir
  mkdir -p "$1/conf/modules" "$1/log"
  dir=$(cd "$1" && pwd)
  : >"$dir/spoken.txt"
  # The system's own symbol tables, so that texts reach the output as a player's system turns
  # them; one module for every language, which never splits a text into sentences: its
  # delimiters are read as plain characters (a written "\n" is a backslash and an n, which cut
  # "bien joué" after its n; an empty list means the default one), so the list holds the one
  # character no text says, the unit separator.
  cat >"$dir/conf/speechd.conf" <<EOF
LogLevel 5
LogDir "$dir/log"
# No sound card: libao, the one output that opens without one.
AudioOutputMethod "libao"
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
EOF
  # The module puts the text inside single quotes, its own quotes escaped.
  cat >"$dir/conf/modules/record.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\t%s\\\\n' '\$LANGUAGE' '\$DATA' >> $dir/spoken.txt"
GenericDelimiters "$(printf '\037')"
GenericLanguage "fr" "fr" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "fr" "MALE1" "fr"
AddVoice "en" "MALE1" "en"
EOF
  rm -f "$dir/socket"
  setsid speech-dispatcher --run-single --timeout 0 --config-dir "$dir/conf" \
    --module-dir /usr/lib/speech-dispatcher-modules --communication-method unix_socket \
    --socket-path "$dir/socket" --pid-file "$dir/pid" </dev/null >"$dir/server.out" 2>&1 &
  echo $! >"$dir/server.pid"
  local deadline=$((SECONDS + $(speechd_wait_seconds)))
  # Answering means a client's whole exchange, not only the socket being there.
  until [[ -S "$dir/socket" ]] && SPEECHD_ADDRESS="unix_socket:$dir/socket" \
      timeout 5 spd-say --wait --priority progress "$speechd_ready" >/dev/null 2>&1; do
    if ((SECONDS >= deadline)) || ! kill -0 "$(cat "$dir/server.pid")" 2>/dev/null; then
      echo "speechd.sh: the speech server did not start; its output:" >&2
      cat "$dir/server.out" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "SPEECHD_ADDRESS=unix_socket:$dir/socket"
}

speechd_stop() {
  local pid
  pid=$(cat "$1/server.pid" 2>/dev/null) || return 0
  kill "$pid" 2>/dev/null || return 0
  local deadline=$((SECONDS + $(speechd_wait_seconds)))
  while kill -0 "$pid" 2>/dev/null; do
    if ((SECONDS >= deadline)); then
      kill -9 "$pid" 2>/dev/null || true
      break
    fi
    sleep 0.1
  done
  rm -f "$1/socket" "$1/server.pid"
}

speechd_spoken() {
  grep -v -F -x -e "$(printf 'c\t%s' "$speechd_ready")" -e "$(printf 'en\t%s' "$speechd_ready")" \
    "$1/spoken.txt" || true
}

speechd_queued() {
  local names=(none important message text notification progress)
  sed -n 's/.*Queueing message |\(.*\)| with priority \([1-5]\)$/\2\t\1/p' "$1/log/speech-dispatcher.log" |
    while IFS=$'\t' read -r priority text; do
      [[ "$text" == "$speechd_ready" ]] && continue
      printf '%s\t%s\n' "${names[$priority]}" "$text"
    done
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  case "${1:-}" in
    start | stop | spoken | queued)
      [[ $# -eq 2 ]] || { sed -n '7,15p' "$0" >&2; exit 2; }
      "speechd_$1" "$2" ;;
    *) sed -n '7,15p' "$0" >&2; exit 2 ;;
  esac
fi
