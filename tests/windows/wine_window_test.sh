#!/usr/bin/env bash
# The Windows zip under Wine, in a real X window. Unzipped into a folder with an accent and a
# space, for a user whose name has accents (the log's path then holds them), and started from its
# folder as Explorer does: the title screen, a whole easy game read off the screen, "Rejouer"
# back to the title screen, Escape, and the log in the profile's AppData. The display is scaled
# to 150% (144 DPI), as on many laptops: the manifest keeps the window at 1080 x 740 pixels.
# Usage: wine_window_test.sh ZIP SOURCE_DIR
set -euo pipefail
zip=$1
source_dir=$2
. "$source_dir/scripts/lib/xvfb.sh"
. "$source_dir/tests/support/play_lib.sh"
WAIT_SECONDS=60    # start-up under Wine and llvmpipe takes seconds

# The client area, measured twice: the X window Wine gives it, and the screen, where the title
# screen's green ends after 1080 columns and 740 rows. Sets WIDTH and HEIGHT.
client_area_is_1080x740() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  ((WIDTH == 1080 && HEIGHT == 740)) && wait_for_screen title_screen_shown &&
    [[ $(px 1079 739) == "$GREEN" && $(px 1080 739) != "$GREEN" && $(px 1079 740) != "$GREEN" ]]
}

work=$(mktemp -d)
app_pid=
cleanup() {
  if [[ -d "${WINEPREFIX:-}" ]]; then timeout 30 wineserver -k 2>/dev/null || true; fi
  finish_window_test "$work"
}
trap cleanup EXIT

# The zip: one Tavrin/ folder with everything the game reads and the licences of what it ships.
user=$'H\u00e9l\u00e8ne'
game="$work/Jeux de $user/Tavrin"
mkdir -p "$work/Jeux de $user"
unzip -q "$zip" -d "$work/Jeux de $user"
for f in Tavrin.exe SDL2.dll SDL2_image.dll SDL2_ttf.dll LISEZMOI.txt README.txt LICENSE.txt \
         textures/0.png textures/62.png textures/back.png textures/btnReplay.png fonts/arial.ttf \
         textures/LICENSE textures/LICENSE-APACHE-2.0 fonts/LICENSE licences/SDL2/LICENSE.txt \
         licences/SDL2_image/LICENSE.txt licences/SDL2_ttf/LICENSE.txt licences/freetype/FTL.TXT \
         licences/stb_image/LICENSE.txt; do
  [[ -s "$game/$f" ]] || fail "the zip has no Tavrin/$f"
done
[[ $(ls "$work/Jeux de $user") == Tavrin ]] || fail "the zip holds more than the Tavrin folder"

# A GUI program (no console) that needs only Windows' own DLLs and the three shipped with it.
objdump=x86_64-w64-mingw32-objdump
headers=$($objdump -p "$game/Tavrin.exe")
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "Tavrin.exe is not a GUI program"
for bin in "$game"/*.exe "$game"/*.dll; do
  for dll in $($objdump -p "$bin" | awk '/DLL Name:/ { print $3 }'); do
    case "${dll,,}" in
      sdl2.dll | sdl2_image.dll | sdl2_ttf.dll | kernel32.dll | msvcrt.dll | user32.dll | gdi32.dll | \
      shell32.dll | advapi32.dll | imm32.dll | ole32.dll | oleaut32.dll | setupapi.dll | version.dll | \
      winmm.dll) ;;
      *) fail "$(basename "$bin") needs $dll, which is not shipped" ;;
    esac
  done
done
version=$(sed -n 's/^project(tavrin VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
wide_strings=$(strings -el "$game/Tavrin.exe")
[[ "$wide_strings" == *$'\nProductVersion\n'"$version"$'\n'* ]] || fail "Tavrin.exe carries no version $version"
# What Explorer shows before the game runs: the game's icon, every image of it (each is stored
# as is among the resources), and the description of the Details tab and the task manager.
perl -e '
  local $/; open my $f, "<:raw", $ARGV[0] or die; my $ico = <$f>; open my $g, "<:raw", $ARGV[1] or die; my $exe = <$g>;
  my ($reserved, $type, $count) = unpack "v3", $ico;
  die "not an icon file\n" unless $type == 1 && $count > 0;
  for my $i (0 .. $count - 1) {
    my ($size, $offset) = unpack "V2", substr($ico, 6 + 16 * $i + 8, 8);
    die "icon image $i is not in the program\n" if index($exe, substr($ico, $offset, $size)) < 0;
  }' "$source_dir/ports/windows/tavrin.ico" "$game/Tavrin.exe" || fail "Tavrin.exe does not carry the game's icon"
utf16() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; }
description=$(utf16 'Tavrin, jeu de mémoire' | od -An -v -tx1 | tr -d ' \n')
od -An -v -tx1 "$game/Tavrin.exe" | tr -d ' \n' | grep -q "$description" ||
  fail "Tavrin.exe is not described as \"Tavrin, jeu de mémoire\""

# The text files, as Notepad needs them: a UTF-8 byte order mark and CR LF line ends only.
for f in LISEZMOI.txt README.txt LICENSE.txt; do
  [[ $(head -c 3 "$game/$f" | od -An -tx1) == " ef bb bf" ]] || fail "$f has no UTF-8 byte order mark"
  grep -qv $'\r$' < <(tail -c +4 "$game/$f") && fail "$f has a line not ended by CR LF"
done
for f in LISEZMOI.txt README.txt; do
  head -n 1 "$game/$f" | grep -q "Tavrin $version " || fail "$f does not name version $version"
done

# The manifest Windows reads before the program starts (resource type 24, id 1): found in the
# resource directory objdump prints, cut out of the file, and read as XML.
leaf=$($objdump -p "$game/Tavrin.exe" | awk '
  { match($0, /^[0-9a-f]+ +/); depth = RLENGTH - length($1) }
  $2 == "Entry:" && depth == 3 { type = $4 }
  $2 == "Entry:" && depth == 5 { name = $4 }
  $2 == "Leaf:" && type == "0x000018," && name == "0x000001," { print $4, $6 }' | tr -d ,)
[[ -n "$leaf" ]] || fail "Tavrin.exe has no manifest resource"
read -r rva size <<<"$leaf"
base=$($objdump -p "$game/Tavrin.exe" | awk '$1 == "ImageBase" { print $2 }')
read -r rsrc_vma rsrc_offset < <($objdump -h "$game/Tavrin.exe" | awk '$2 == ".rsrc" { print $4, $6 }')
offset=$((0x$rsrc_offset + 0x$base + rva - 0x$rsrc_vma))
dd if="$game/Tavrin.exe" of="$work/manifest.xml" iflag=skip_bytes,count_bytes skip=$offset \
  count=$((size)) status=none
python3 - "$work/manifest.xml" <<'PY' || fail "Tavrin.exe's manifest falls short (above)"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
def texts(ns, tag):
    return [e.text.strip() for e in root.iter("{%s}%s" % (ns, tag))]
smi = "http://schemas.microsoft.com/SMI/"
problems = []
awareness = texts(smi + "2016/WindowsSettings", "dpiAwareness")
if [a.split(",")[0].strip().lower() for a in awareness] != ["permonitorv2"]:
    problems.append("dpiAwareness %s, not PerMonitorV2 first" % awareness)
if texts(smi + "2005/WindowsSettings", "dpiAware") not in (["true/pm"], ["true"]):
    problems.append("dpiAware fallback %s" % texts(smi + "2005/WindowsSettings", "dpiAware"))
if texts(smi + "2019/WindowsSettings", "activeCodePage") != ["UTF-8"]:
    problems.append("active code page %s" % texts(smi + "2019/WindowsSettings", "activeCodePage"))
oses = [e.get("Id").lower() for e in root.iter("{urn:schemas-microsoft-com:compatibility.v1}supportedOS")]
if "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" not in oses:
    problems.append("Windows 10 is not among the supported systems %s" % oses)
for p in problems:
    print("manifest:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

export WINEPREFIX="$work/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" USER="$user"
# err+module names a missing DLL (otherwise a silent exit 53); loaddll shows the renderer's DLLs.
export WINEDEBUG=-all,err+module
start_xvfb
mkdir -p "$WINEPREFIX"
wineserver -p  # one server for the whole test: wineboot, reg and the game
timeout 180 wine wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -n 5 "$work/wineboot.log")"
# A crash exits at once instead of waiting on a dialog.
timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  >/dev/null 2>&1 || fail "could not turn Wine's crash dialog off"
# The oldest Windows the read-mes promise, and the display scaled to 150%.
if ! { timeout 60 wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1 &&
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
    >/dev/null 2>&1; }; then
  fail "could not set Windows 10 at 144 DPI"
fi

# No SDL_RENDER_DRIVER: the accelerated renderer (Direct3D over the X server's OpenGL) is used.
(cd "$game" && exec env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER WINEDEBUG=-all,err+module,+loaddll \
   timeout 600 wine Tavrin.exe >"$work/wine.log" 2>&1) &
app_pid=$!
win=$(wait_for_window "Tavrin - jeu de m" 60) || fail "no window; Wine said: $(tail -n 20 "$work/wine.log")"
window_origin "$win"
client_area_is_1080x740 "$win" || fail "window is ${WIDTH}x$HEIGHT at 144 DPI, not 1080x740"
make_references

wait_for_screen title_screen_shown || fail "no title screen: three buttons and four vignettes"
click_until 540 292 cell_shows 0 back || fail "no easy board"
play_easy_game
count=$(read_final_count)
[[ "$count" == "Pioches effectuees: $DRAWS" ]] || fail "final count reads '$count' after $DRAWS draws"
click_until 540 370 title_screen_shown || fail "\"Rejouer\" does not lead back to the title screen"

escape_until_exit "$app_pid" 10 || fail "still running 10 s after Escape"
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 0 ]] || fail "exit status $status; Wine said: $(grep -v ':trace:loaddll:' "$work/wine.log" | tail -n 20)"

grep -qi 'Loaded L".*\\d3d9.dll"' "$work/wine.log" || fail "Direct3D 9 was never loaded"
! grep -qi 'Loaded L".*\\d3d11.dll"' "$work/wine.log" || fail "Direct3D 9 failed: SDL tried Direct3D 11"

log="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Brindlecot/Tavrin/gameLogs.txt"
[[ -f "$log" ]] || fail "no log at $log"
# A text-mode stream on Windows: CR LF line ends.
expected=$'SDL2 was properly initialized\r\nSDL2 TTF was properly initialized\r\n'
[[ "$(cat "$log"; echo .)" == "$expected." ]] || fail "log is: $(od -c "$log" | head)"
echo "Wine: zip contents, title screen, a whole game in $DRAWS draws, replay, Escape, log: all as expected"
