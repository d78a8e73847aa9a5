#!/usr/bin/env bash
# Cross-builds Tavrin for 64-bit Windows with mingw-w64 and packs
# dist/tavrin-<version>-windows-x86_64.zip: one Tavrin/ folder with Tavrin.exe, the SDL DLLs,
# textures/, fonts/, the licences and a short LISEZMOI.txt / README.txt.
# The libraries come from scripts/build-libs (built once per machine, then cached).
# Prints the zip's path on stdout.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/facts.sh
scripts/install-deps.sh --windows >&2

# The same commit gives the same zip: the linker and strip stamp the programs with this time
# (Debian's binutils read it), and the zip's entries carry it.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH

build=build/windows
. scripts/lib/cross-build.sh
cross_build windows "$build" -- -DCMAKE_TOOLCHAIN_FILE="$PWD/ports/windows/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release

stage="$build/stage"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage/Tavrin" --strip >/dev/null
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/Tavrin/*.dll

mkdir -p dist
zip_path="$PWD/dist/tavrin-$TAVRIN_VERSION-windows-x86_64.zip"
rm -f "$zip_path"
# Entries in one order, with one time and modes that do not depend on the umask.
chmod -R u=rwX,go=rX "$stage"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && find Tavrin | LC_ALL=C sort | TZ=UTC zip -q -X -9 "$zip_path" -@)
echo "$zip_path"
