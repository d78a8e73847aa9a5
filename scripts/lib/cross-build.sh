# shellcheck shell=bash
# Sourced by the ports' build scripts, from the repository root: configures and builds the game
# in BUILD against the libraries that scripts/build-libs made for TARGET. Everything it prints
# goes to stderr.
# Usage: cross_build TARGET BUILD [WRAPPER...] -- [CMAKE_OPTION...]   (WRAPPER: emcmake, say)
cross_build() {
  local target=$1 build=$2 prefix wrapper=()
  shift 2
  while (($#)) && [[ $1 != -- ]]; do wrapper+=("$1"); shift; done
  (($#)) && shift
  prefix=$(scripts/build-libs "$target")
  # A new library prefix (another key) must not meet CMake's cached paths to the old one.
  if [[ "$(cat "$build/libs-prefix" 2>/dev/null || true)" != "$prefix" ]]; then
    rm -rf "$build"
    mkdir -p "$build"
    echo "$prefix" >"$build/libs-prefix"
  fi
  nice -n 10 "${wrapper[@]}" cmake -S . -B "$build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DTAVRIN_WERROR="${TAVRIN_WERROR:-OFF}" "$@" >&2
  nice -n 10 cmake --build "$build" -j"${JOBS:-2}" >&2
}
