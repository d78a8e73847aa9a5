#!/usr/bin/env bash
# Installs what Tavrin needs on Debian or Ubuntu: building it, and with options more.
# Idempotent and silent when nothing is missing.
# Usage: scripts/install-deps.sh [--windows] [--web] [--test]
#   --windows  cross-building for Windows (scripts/build-windows)
#   --web      building for the browser (scripts/build-web)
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

packages=(g++ make cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev)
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
             chromium)
  # A Node.js from elsewhere brings its own npm, which Debian's npm package would conflict with.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | awk '!seen[$0]++')

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "This system has no apt: install these packages (or their equivalents) yourself, then run again:" >&2
  printf '  %s\n' "${packages[@]}" >&2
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
