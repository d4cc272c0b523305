#!/usr/bin/env bash
# Records the expected output of every scenario script in tests/scenarios as
# tests/scenarios/traces/NAME.trace: standard output, then standard error and
# the exit status. The scenario trace test compares each run with these files,
# so a change of behaviour shows as a diff. Run it only when a change of a
# trace is intended, and say why in the commit.
#
#   scripts/record-traces.sh [path/to/bossfall [OUT_DIR]]
#
# Another folder records them elsewhere, for a comparison (the arm64 stage of
# scripts/test.sh runs the ARM64 build through BOSSFALL_RUNNER, e.g.
# "qemu-aarch64 -L /usr/aarch64-linux-gnu", and compares with the recorded ones).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="${1:-$root/build/bossfall}"
out_dir="${2:-$root/tests/scenarios/traces}"
# shellcheck source=trace-run.sh
source "$root/scripts/trace-run.sh"
mkdir -p "$out_dir"
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT

for script in "$root"/tests/scenarios/*.script; do
    name="$(basename "$script" .script)"
    bossfall_write_trace "$out_dir/$name.trace" "$save" \
        "${bossfall_runner[@]}" "$binary" --headless --script "$script" --save-dir "$save/prefs"
done
echo "recorded $(ls "$out_dir" | wc -l) traces in $out_dir"
