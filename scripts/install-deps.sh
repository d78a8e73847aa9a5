#!/usr/bin/env bash
# Installs what building (and, with --test, testing; with --windows, cross-building for Windows;
# with --web, building for the browser) Tavrin needs on Debian or Ubuntu.
# Idempotent and silent when nothing is missing.
set -euo pipefail

packages=(g++ make cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev)
# scripts/build-windows: the cross compiler and the zip.
windows_packages=(g++-mingw-w64-x86-64-posix zip)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick
             x11-utils desktop-file-utils appstream tesseract-ocr tesseract-ocr-eng
             build-essential debhelper dpkg-dev lintian groff man-db zip   # package, scripts/release
             "${windows_packages[@]}" unzip wine wine64
             # without recommends, libwine needs these listed
             libxcursor1 libxi6 libxcomposite1 libxinerama1 libxxf86vm1)
elif [[ "${1:-}" == "--windows" ]]; then
  packages+=("${windows_packages[@]}")
fi
# The browser build (--web), which the tests build and play in Chromium too.
if [[ "${1:-}" == "--test" || "${1:-}" == "--web" ]]; then
  packages+=(emscripten)
fi
if [[ "${1:-}" == "--test" ]]; then
  packages+=(chromium)
  # A Node.js from elsewhere brings its own npm, which Debian's npm package would conflict with.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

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
