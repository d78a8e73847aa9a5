#!/usr/bin/env bash
# Installs what is missing (build and test packages), builds, and runs every test, by label:
# first the Linux suite on an optimised build (in-process, real windows, installs, the package,
# the scripts' lint), then the Windows zip under Wine, then the in-process suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run, then the
# browser build in Chromium, Firefox and WebKitGTK; last, two releases built from HEAD must be
# byte-identical.
# TAVRIN_WERROR=ON: warnings are errors (CI). TAVRIN_TIMEOUT_SCALE=N: every test's timeout
# times N, for slow machines.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test
jobs=$(nproc)
config=(-DTAVRIN_BUILD_TESTS=ON -DTAVRIN_WERROR="${TAVRIN_WERROR:-OFF}"
        -DTAVRIN_TEST_TIMEOUT_SCALE="${TAVRIN_TIMEOUT_SCALE:-1}")

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo "${config[@]}" >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs" -LE '^(wine|web)$'

# The Windows zip, cross-built (its libraries are built once per machine, then cached outside the
# clone), and a whole game played with it under Wine.
ctest --test-dir build/test --output-on-failure -L '^wine$'

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_SANITIZE=ON "${config[@]}" >/dev/null
cmake --build build/asan -j"$jobs"
# The real-window, install and port tests prove the program in X, not its memory: they run above.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs" -L '^unit$'

# The browser build, served on the loopback and played in Chromium, Firefox and WebKitGTK.
ctest --test-dir build/test --output-on-failure -L '^web$'

# Two releases of HEAD, from two clones in different places with a library cache each, must be
# byte-identical. The package builds skip their own run of the suite, which has just passed here.
DEB_BUILD_OPTIONS=nocheck scripts/check-release
