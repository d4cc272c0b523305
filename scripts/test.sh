#!/usr/bin/env bash
# Builds Bossfall and passes every test: installs missing packages, builds and
# runs the tests in build/, builds and runs them again under AddressSanitizer
# and UndefinedBehaviorSanitizer in build-asan/, runs the benchmarks once
# briefly, and tests the web version (scripts/web-test.sh). Stops at the first failure.
#
#   scripts/test.sh
#   BOSSFALL_BUILD_DIR=/tmp/b BOSSFALL_ASAN_BUILD_DIR=/tmp/b-asan scripts/test.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BOSSFALL_BUILD_DIR:-$root/build}"
asan_build="${BOSSFALL_ASAN_BUILD_DIR:-$root/build-asan}"
jobs="$(nproc)"

# shellcheck source=install-deps.sh
source "$root/scripts/install-deps.sh"
bossfall_install_deps

echo "== build ($build)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"
echo "== tests"
ctest --test-dir "$build" --output-on-failure

echo "== sanitizer build ($asan_build)"
cmake -S "$root" -B "$asan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOSSFALL_SANITIZE=ON -DBOSSFALL_BENCH=OFF
cmake --build "$asan_build" -j "$jobs"
echo "== tests under the sanitizers"
ctest --test-dir "$asan_build" --output-on-failure

if [[ -x "$build/bossfall_bench" ]]; then
    echo "== benchmarks (one brief run)"
    "$build/bossfall_bench" --benchmark_min_time=0.01
else
    echo "== no benchmarks in this build"
fi
"$root/scripts/web-test.sh" # the web build: traces in wasm under node, browser tests in chromium
echo "== all passed"
