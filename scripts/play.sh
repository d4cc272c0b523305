#!/usr/bin/env bash
# Builds Bossfall and plays it. The desktop window does not exist yet, so for
# now this runs the demo scenario headless and prints its trace; arguments
# replace the demo's options (for example: scripts/play.sh --headless --script my.script).
#
#   scripts/play.sh
#   BOSSFALL_BUILD_DIR=/tmp/b scripts/play.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BOSSFALL_BUILD_DIR:-$root/build}"

# shellcheck source=install-deps.sh
source "$root/scripts/install-deps.sh"
bossfall_install_deps

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target bossfall

if [[ $# -gt 0 ]]; then
    exec "$build/bossfall" "$@"
fi
echo "bossfall: no desktop window yet; running the demo scenario headless (scripts/demo.script)" >&2
exec "$build/bossfall" --headless --script "$root/scripts/demo.script"
