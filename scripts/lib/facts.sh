# shellcheck shell=bash
# Sourced: sets TAVRIN_<KEY> for every KEY=value of facts.env, and TAVRIN_BOARD_RGB as
# ImageMagick and the tests' pixel reads write a colour (r,g,b).
facts_file=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/facts.env
while IFS= read -r facts_line; do
  [[ $facts_line =~ ^([A-Z_]+)=(.*)$ ]] || continue
  printf -v "TAVRIN_${BASH_REMATCH[1]}" '%s' "${BASH_REMATCH[2]}"
done <"$facts_file"
unset facts_line facts_file
# shellcheck disable=SC2034 # for the caller
TAVRIN_BOARD_RGB=$TAVRIN_BOARD_COLOUR
