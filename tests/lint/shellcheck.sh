#!/usr/bin/env bash
# Every shell script of the tree passes shellcheck: the scripts, the test helpers that others
# source, and the launcher template.
# Usage: shellcheck.sh SOURCE_DIR
set -euo pipefail
cd "$1"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard)
else
  mapfile -t files < <(find . -path ./build -prune -o -path ./dist -prune -o -path '*/node_modules' -prune \
    -o -type f -print | sed 's|^\./||')
fi
scripts=()
for f in "${files[@]}"; do
  [[ -f $f ]] || continue
  case "$f" in
    *.sh | *.sh.in) scripts+=("$f") ;;
    *) head -n 1 "$f" | grep -Eq '^#!.*[/ ](ba)?sh( |$)' && scripts+=("$f") ;;
  esac
done
((${#scripts[@]} > 0)) || { echo "no shell script found" >&2; exit 1; }
# -x follows what each script sources, so a helper's variables are seen where they are set.
shellcheck -x -S style "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts clean"
