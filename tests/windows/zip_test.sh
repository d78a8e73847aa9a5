#!/usr/bin/env bash
# The Windows zip as players download it, read without Wine: what it holds, what the programs
# need, what Explorer shows of Tavrin.exe before it runs (its icon, its version and description),
# the manifest Windows reads as it starts it, and the text files as Notepad opens them.
# Usage: zip_test.sh ZIP SOURCE_DIR
set -euo pipefail
zip=$1
source_dir=$2
. "$source_dir/scripts/lib/facts.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
read_pe() { python3 "$source_dir/tests/windows/read_pe.py" "$@" || fail "read_pe.py $* failed"; }
# Fails unless every line given stands, whole, among the lines of text.
has_lines() {
  local what=$1 text=$2 line
  shift 2
  for line; do grep -qxF -- "$line" <<<"$text" || fail "$what lacks '$line'; it reads:"$'\n'"$text"; done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
game=$work/Tavrin
exe=$game/Tavrin.exe

# One Tavrin/ folder with everything the game reads and the licences of what it ships.
[[ $(ls "$work") == Tavrin ]] || fail "the zip holds more than the Tavrin folder: $(ls "$work")"
for f in Tavrin.exe SDL2.dll SDL2_image.dll SDL2_ttf.dll LISEZMOI.txt README.txt LICENSE.txt \
         textures/0.png textures/62.png textures/back.png textures/btnReplay.png fonts/arial.ttf \
         textures/LICENSE textures/LICENSE-APACHE-2.0 fonts/LICENSE licences/SDL2/LICENSE.txt \
         licences/SDL2_image/LICENSE.txt licences/SDL2_ttf/LICENSE.txt licences/freetype/FTL.TXT \
         licences/stb_image/LICENSE.txt; do
  [[ -s "$game/$f" ]] || fail "the zip has no Tavrin/$f"
done

# The Wine test's own programs stay out: the game must find Windows' own UIAutomationCore.dll, not
# a recording one beside it.
extra=$(cd "$game" && find . -iname 'uiautomationcore.dll' -o -iname 'settings.exe' -o -iname '*.c')
[[ -z $extra ]] || fail "the zip carries the Wine test's own files: $extra"

# A GUI program (no console window) that needs only Windows' own DLLs and the three beside it.
# (Each reading is assigned first: a failed one then stops the test.)
subsystem=$(read_pe subsystem "$exe")
[[ $subsystem == gui ]] || fail "Tavrin.exe is a $subsystem program, not a GUI one"
imports=$(read_pe imports "$exe")
has_lines "Tavrin.exe's imports" "$imports" SDL2.dll SDL2_image.dll SDL2_ttf.dll
for bin in "$game"/*.exe "$game"/*.dll; do
  imports=$(read_pe imports "$bin")
  for dll in $imports; do
    case "${dll,,}" in
      sdl2.dll | sdl2_image.dll | sdl2_ttf.dll | kernel32.dll | msvcrt.dll | user32.dll | gdi32.dll | \
      shell32.dll | advapi32.dll | imm32.dll | ole32.dll | oleaut32.dll | setupapi.dll | version.dll | \
      winmm.dll) ;;
      *) fail "$(basename "$bin") needs $dll, which is not shipped" ;;
    esac
  done
done

# The Details tab of its properties: the version, in French, with the game's description.
version_info=$(read_pe version "$exe")
has_lines "Tavrin.exe's version resource" "$version_info" \
  "fixed FileVersion $TAVRIN_VERSION.0" "fixed ProductVersion $TAVRIN_VERSION.0" \
  "string 040C04B0 FileDescription=$TAVRIN_DESCRIPTION" \
  "string 040C04B0 FileVersion=$TAVRIN_VERSION" "string 040C04B0 ProductVersion=$TAVRIN_VERSION" \
  "string 040C04B0 ProductName=$TAVRIN_NAME" "string 040C04B0 CompanyName=$TAVRIN_ORGANISATION" \
  "string 040C04B0 OriginalFilename=Tavrin.exe" "translation 040C 1200"

# Explorer's icon: every image of ports/windows/tavrin.ico, whose largest is the icon picture.
icons=$(read_pe icons "$exe")
ico=$(read_pe ico "$source_dir/ports/windows/tavrin.ico")
[[ "$icons" == "$ico" ]] ||
  fail "Tavrin.exe's icon is not ports/windows/tavrin.ico: $icons"
[[ $(head -n 1 <<<"$icons") == 64x64\ * ]] || fail "the icon's first image is not 64x64: $icons"
differing=$(/usr/bin/compare -metric AE "$source_dir/ports/windows/tavrin.ico[0]" \
  "$source_dir/textures/$TAVRIN_ICON_PICTURE.png" null: 2>&1 || true)
[[ $differing == 0 ]] ||
  fail "ports/windows/tavrin.ico is not picture $TAVRIN_ICON_PICTURE ($differing pixels differ): run ports/windows/make-ico.sh"

# The manifest, read as XML: aware of each monitor's scaling (the window keeps its pixels), with
# the older setting for older Windows, Windows 10 among its systems, UTF-8 as its code page.
manifest=$(read_pe manifest "$exe")
has_lines "Tavrin.exe's manifest" "$manifest" \
  "identity $TAVRIN_ORGANISATION.$TAVRIN_NAME $TAVRIN_VERSION.0 amd64" \
  "description $TAVRIN_DESCRIPTION" "activeCodePage UTF-8" \
  "supportedOS {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" "requestedExecutionLevel asInvoker"
grep -qix 'dpiAwareness PerMonitorV2\(,.*\)\?' <<<"$manifest" ||
  fail "the manifest does not ask for PerMonitorV2 first: $manifest"
grep -qx 'dpiAware true\(/pm\)\?' <<<"$manifest" || fail "the manifest has no dpiAware fallback: $manifest"

# The text files, as Notepad needs them: a UTF-8 byte order mark and CR LF line ends only.
for f in LISEZMOI.txt README.txt LICENSE.txt; do
  [[ $(head -c 3 "$game/$f" | od -An -tx1) == " ef bb bf" ]] || fail "$f has no UTF-8 byte order mark"
  ! grep -qv $'\r$' < <(tail -c +4 "$game/$f") || fail "$f has a line not ended by CR LF"
done
# The read-mes as written, the facts filled in: the version heads them, the window keeps its size
# whatever the scaling, and a tap plays as a click does.
readme() { tail -c +4 "$game/$1" | tr -d '\r' | tr -s ' \n' '  '; }
for f in LISEZMOI.txt README.txt; do
  head -n 1 "$game/$f" | grep -qF "$TAVRIN_NAME $TAVRIN_VERSION " || fail "$f does not name version $TAVRIN_VERSION"
done
[[ $(readme LISEZMOI.txt) == *"la fenêtre garde ses $TAVRIN_WINDOW_WIDTH × $TAVRIN_WINDOW_HEIGHT pixels"* &&
   $(readme README.txt) == *"the window keeps its $TAVRIN_WINDOW_WIDTH x $TAVRIN_WINDOW_HEIGHT pixels"* ]] ||
  fail "a read-me does not give the window's $TAVRIN_WINDOW_WIDTH by $TAVRIN_WINDOW_HEIGHT pixels"
[[ $(readme LISEZMOI.txt) == *"toucher l’écran n’importe où les cache"* &&
   $(readme README.txt) == *"a tap anywhere turns them back"* ]] ||
  fail "a read-me does not say that a tap turns two shown cards back"
[[ $(readme LISEZMOI.txt) == *"Avec le Narrateur ou NVDA"*"Il faut Windows 10 version 1709"* &&
   $(readme README.txt) == *"With Narrator or NVDA running"*"This needs Windows 10 version 1709"* ]] ||
  fail "a read-me does not tell a blind player what they hear and that it needs Windows 10 1709"
echo "Windows zip: contents, imports, GUI program, version, icon, manifest, text files: all as expected"
