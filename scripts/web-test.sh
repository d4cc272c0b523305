#!/usr/bin/env bash
# Tests the web version: installs what it needs (emscripten, chromium, the
# site's tools, and playwright-core from tests/web/package-lock.json), builds
# the site in build-web/ (scripts/web.sh --build), checks the page's render
# resolution policy under node (tests/web/resolution.test.js), runs every scenario
# script in the WebAssembly under node against the recorded traces, prints the
# pinned float bits there, plays the seeded autoplay runs of
# tests/determinism/autoplay_runs.txt against the native build's (in build/ or
# BOSSFALL_BUILD_DIR, whose game it brings up to date), and then the browser
# tests in headless chromium (tests/web/browser.test.js, then the update and
# save tests of tests/web/save_and_update.test.js), with the frame comparison
# against the desktop build's picture (under Xvfb, when it is there).
#
#   scripts/web-test.sh
#   BOSSFALL_CHROMIUM=/path/to/chrome BOSSFALL_WEB_SHOTS=/tmp/shots scripts/web-test.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BOSSFALL_WEB_BUILD_DIR:-$root/build-web}"
export BOSSFALL_WEB_BUILD_DIR="$build"

# shellcheck source=install-deps.sh
source "$root/scripts/install-deps.sh"
bossfall_install_web_test_deps

echo "== web build ($build)"
"$root/scripts/web.sh" --build

echo "== the render resolution policy under node"
node "$root/tests/web/resolution.test.js"

echo "== scenario traces in wasm under node"
node --no-experimental-fetch "$root/tests/web/scenario_traces.test.js" "$build/bossfall.js"

echo "== pinned float bits in wasm under node"
node --no-experimental-fetch "$build/bossfall_float_pins.js" | diff -u "$root/tests/determinism/float_pins.txt" -
echo "$(wc -l <"$root/tests/determinism/float_pins.txt") pinned results identical in wasm"

echo "== seeded autoplay runs in wasm under node, against the native build"
native_build="${BOSSFALL_BUILD_DIR:-$root/build}"
bossfall_install_deps
cmake -S "$root" -B "$native_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOSSFALL_WERROR=ON -DCMAKE_CXX_COMPILER=g++ \
    >/dev/null
cmake --build "$native_build" -j "${BOSSFALL_JOBS:-$(nproc)}" --target bossfall
native_traces="$(mktemp -d)"
trap 'rm -rf "$native_traces"' EXIT
"$root/scripts/autoplay-traces.sh" "$native_build/bossfall" "$native_traces"
node --no-experimental-fetch "$root/tests/web/autoplay_traces.test.js" "$build/bossfall.js" "$native_traces"

# The desktop renderer's picture of the comparison frame, when the desktop build and Xvfb are there.
native="$native_build/bossfall"
frame="$build/shots/desktop-frame.png"
rm -f "$frame"
if [[ -x "$native" ]] && command -v xvfb-run >/dev/null 2>&1; then
    mkdir -p "$build/shots"
    save="$(mktemp -d)"
    SDL_AUDIODRIVER=dummy BOSSFALL_SCREENSHOT="$frame" xvfb-run -a -s "-screen 0 1280x720x24" \
        "$native" --script "$root/tests/web/compare_frame.script" --save-dir "$save" >/dev/null 2>&1 || true
    rm -rf "$save"
fi
export BOSSFALL_DESKTOP_FRAME="$frame"

echo "== browser tests (headless chromium)"
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
node "$root/tests/web/browser.test.js" "$build/site"

echo "== the site's update and the save (headless chromium)"
node "$root/tests/web/save_and_update.test.js" "$build/site"
