#!/usr/bin/env bash
# Installs what Tavrin needs on Debian or Ubuntu: building it, and with options more.
# Idempotent and silent when nothing is missing.
# Usage: scripts/install-deps.sh [--windows] [--web] [--test]
#   --windows  cross-building for Windows (ports/windows/build.sh)
#   --web      building for the browser (ports/web/build.sh)
#   --test     everything ./test.sh runs: both of the above, the package and release tools
set -euo pipefail

usage() { sed -n 's/^# \{0,1\}//; 4,7p' "$0"; }
windows=0 web=0 test=0
for arg in "$@"; do
  case "$arg" in
    --windows) windows=1 ;;
    --web) web=1 ;;
    --test) test=1 windows=1 web=1 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "install-deps.sh: unknown option '$arg'" >&2; usage >&2; exit 2 ;;
  esac
done

packages=(g++ make cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
          # the cards' French names for the screen reader, from the Unicode CLDR, on every port
          python3 unicode-cldr-core
          # Linux: speech-dispatcher's client, the session bus (is a screen reader on?), X (less
          # motion?)
          libspeechd-dev libdbus-1-dev libx11-dev)
# scripts/build-libs unpacks .tar.xz sources, which a minimal Debian cannot.
((windows)) && packages+=(g++-mingw-w64-x86-64-posix zip xz-utils)
((web)) && packages+=(emscripten xz-utils)
if ((test)); then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick
             x11-utils desktop-file-utils appstream tesseract-ocr tesseract-ocr-eng shellcheck
             build-essential debhelper dpkg-dev lintian groff man-db zip   # package, scripts/release
             unzip wine wine64
             # without recommends, libwine needs these listed
             libxcursor1 libxi6 libxcomposite1 libxinerama1 libxxf86vm1
             # the browser engines: Chromium, Firefox, and WebKit through its WebDriver
             chromium firefox-esr webkit2gtk-driver
             # what a blind player's desktop runs: a speech server, a session bus with the
             # accessibility bus; and a desktop's settings for X programs
             speech-dispatcher dbus-daemon dbus-bin at-spi2-core xsettingsd)
  # A Node.js from elsewhere brings its own npm, which Debian's npm package would conflict with.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | awk '!seen[$0]++')

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  # No apt: the plain build needs only these, whatever installed them.
  needed=()
  command -v c++ >/dev/null 2>&1 || needed+=("a C++20 compiler (c++)")
  command -v cmake >/dev/null 2>&1 || needed+=("CMake 3.20 or later")
  if command -v pkg-config >/dev/null 2>&1; then
    for module in 'sdl2 >= 2.0.18' SDL2_image SDL2_ttf speech-dispatcher dbus-1 x11; do
      pkg-config --exists "$module" || needed+=("the development files of $module")
    done
  else
    needed+=("pkg-config, and the development files of SDL2 2.0.18 or later, SDL2_image, SDL2_ttf, speech-dispatcher's client (libspeechd), libdbus-1 and libX11")
  fi
  command -v python3 >/dev/null 2>&1 || needed+=("Python 3")
  [[ -f /usr/share/unicode/cldr/common/annotations/fr.xml ]] ||
    needed+=("the Unicode CLDR's common data in /usr/share/unicode/cldr/common (or TAVRIN_CLDR_DIR)")
  [[ -z "${1:-}" && ${#needed[@]} -eq 0 ]] && exit 0
  if [[ -n "${1:-}" ]]; then
    echo "$1 needs Debian's packages and apt. Without them, the game builds and its in-process" \
      "tests run: README.md, \"Without apt\" and \"Running the tests\"." >&2
  else
    echo "This system has no apt. Install with its own package manager:" >&2
    printf '  %s\n' "${needed[@]}" >&2
    echo "then run ./run.sh again (README.md, \"Without apt\")." >&2
  fi
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Missing packages and no way to install them (not root, no sudo):" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
