#!/usr/bin/env bash
# Runs every seeded autoplay run of tests/determinism/autoplay_runs.txt with one
# build of the game and writes OUT_DIR/NAME.trace for each, in the layout of the
# scenario traces, for a comparison between processors (scripts/test.sh, stages
# arm64 and web). BOSSFALL_RUNNER runs a binary of another processor.
#
#   scripts/autoplay-traces.sh BINARY OUT_DIR
#   BOSSFALL_RUNNER="qemu-aarch64 -L /usr/aarch64-linux-gnu" scripts/autoplay-traces.sh build-arm64/bossfall /tmp/arm64
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="$1"
out_dir="$2"
# shellcheck source=trace-run.sh
source "$root/scripts/trace-run.sh"
mkdir -p "$out_dir"
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT

while read -r name args; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    read -r -a run_args <<<"$args"
    bossfall_write_trace "$out_dir/$name.trace" "$save" \
        "${bossfall_runner[@]}" "$binary" --headless "${run_args[@]}" --save-dir "$save/prefs"
done <"$root/tests/determinism/autoplay_runs.txt"
