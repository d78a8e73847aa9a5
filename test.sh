#!/usr/bin/env bash
# Installs what is missing (build and test packages), builds, and runs every test: once on an
# optimised build, then the Windows zip under Wine, then the in-process suites again under
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run; last, the
# browser build in Chromium.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --test
jobs=$(nproc)

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_BUILD_TESTS=ON >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

# The Windows zip, cross-built (its libraries are built once per machine, then cached outside the
# clone), and a whole game played with it under Wine.
zip=$(scripts/build-windows)
bash tests/e2e/wine_window_test.sh "$zip" "$PWD"

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_BUILD_TESTS=ON -DTAVRIN_SANITIZE=ON \
  >/dev/null
cmake --build build/asan -j"$jobs"
# The real-window and install tests prove the program in X, not its memory: they run above.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs" -E '^(real_window_e2e|install_)'

# The browser build, served on the loopback and played in headless Chromium.
scripts/build-web
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test)
