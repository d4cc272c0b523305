#!/usr/bin/env bash
# Builds Bossfall and plays it in a window: installs the Debian packages that
# are missing, builds `bossfall` and starts it from the main menu. Arguments are
# handed to `bossfall` instead (for example: scripts/play.sh --platform android,
# or scripts/play.sh --headless --script my.script). Without a display (no
# DISPLAY or WAYLAND_DISPLAY) it says so and runs the demo scenario headless.
#
#   scripts/play.sh
#   BOSSFALL_BUILD_DIR=/tmp/b scripts/play.sh
#   BOSSFALL_JOBS=3 scripts/play.sh     # the number of parallel build jobs (default: every core)
#
# build/ has the settings of test.sh's gcc stage (scripts/build-settings.sh), so
# play.sh and test.sh share one build.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BOSSFALL_BUILD_DIR:-$root/build}"

# shellcheck source=install-deps.sh
source "$root/scripts/install-deps.sh"
bossfall_install_deps

# shellcheck source=build-settings.sh
source "$root/scripts/build-settings.sh"
cmake -S "$root" -B "$build" "${BOSSFALL_GCC_SETTINGS[@]}" >/dev/null
cmake --build "$build" -j "${BOSSFALL_JOBS:-$(nproc)}" --target bossfall

if [[ $# -gt 0 ]]; then
    exec "$build/bossfall" "$@"
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "bossfall: no display to open a window on; running the demo scenario headless (scripts/demo.script)" >&2
    # A save folder of its own, so that the demo never touches the player's progress.
    demo_save="$(mktemp -d "${TMPDIR:-/tmp}/bossfall-demo.XXXXXX")"
    trap 'rm -rf "$demo_save"' EXIT
    status=0
    "$build/bossfall" --headless --script "$root/scripts/demo.script" --save-dir "$demo_save" || status=$?
    if [[ $status -eq 0 ]]; then
        echo "demo done: visited the menu, the level select, the shop and a battle headless;" \
            "its save went to a temporary folder (now removed), yours is untouched" >&2
    else
        echo "demo failed with exit status $status" >&2
    fi
    exit "$status"
fi
exec "$build/bossfall"
