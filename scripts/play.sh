#!/usr/bin/env bash
# Builds Bossfall and plays it in a window: installs the Debian packages that
# are missing, builds `bossfall` and starts it from the main menu. Arguments are
# handed to `bossfall` instead (for example: scripts/play.sh --platform android,
# or scripts/play.sh --headless --script my.script). Without a display (no
# DISPLAY or WAYLAND_DISPLAY) it says so and runs the demo scenario headless.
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
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "bossfall: no display to open a window on; running the demo scenario headless (scripts/demo.script)" >&2
    exec "$build/bossfall" --headless --script "$root/scripts/demo.script"
fi
exec "$build/bossfall"
