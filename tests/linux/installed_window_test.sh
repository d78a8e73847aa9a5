#!/usr/bin/env bash
# The installed command, from a moved prefix, through a symlink, started from / under Xvfb:
# the title screen shows and Escape ends it with status 0.
# Usage: installed_window_test.sh CMAKE_COMMAND BINARY_DIR SOURCE_DIR
set -euo pipefail
cmake_command=$1
binary_dir=$2
source_dir=$3
. "$source_dir/tests/linux/lib.sh"

"$cmake_command" --install "$binary_dir" --prefix "$work/staged" >/dev/null
# A space in the new place catches unquoted paths in the launcher.
prefix="$work/moved prefix"
mv "$work/staged" "$prefix"
mkdir "$work/links"
ln -s "$prefix/bin/tavrin" "$work/links/tavrin"
before=$(cd "$prefix" && find . -exec stat -c '%n %s %Y' {} + | sort)

start_xvfb
check_title_screen_and_escape "$work/links/tavrin"

# The game runs inside the installed data directory; it must leave the prefix as it was.
after=$(cd "$prefix" && find . -exec stat -c '%n %s %Y' {} + | sort)
[[ "$before" == "$after" ]] || fail "the run changed the prefix: $(diff <(echo "$before") <(echo "$after") || true)"
echo "installed command: title screen from /, through a symlink into a moved prefix, Escape: as expected"
