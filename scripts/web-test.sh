#!/usr/bin/env bash
# Tests the web version: installs what it needs (emscripten, chromium, the
# site's tools, and playwright-core from tests/web/package-lock.json), builds
# the site in build-web/ (scripts/web.sh --build), runs every scenario script
# in the WebAssembly under node against the recorded traces, and then the
# browser tests in headless chromium (tests/web/browser.test.js).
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

echo "== scenario traces in wasm under node"
node --no-experimental-fetch "$root/tests/web/scenario_traces.test.js" "$build/bossfall.js"

echo "== browser tests (headless chromium)"
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
node "$root/tests/web/browser.test.js" "$build/site"
