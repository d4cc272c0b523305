#!/usr/bin/env bash
# Records the expected output of every scenario script in tests/scenarios as
# tests/scenarios/traces/NAME.trace: standard output, then standard error and
# the exit status. The scenario trace test compares each run with these files,
# so a change of behaviour shows as a diff. Run it only when a change of a
# trace is intended, and say why in the commit.
#
#   scripts/record-traces.sh [path/to/bossfall]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="${1:-$root/build/bossfall}"
out_dir="$root/tests/scenarios/traces"
mkdir -p "$out_dir"
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT

for script in "$root"/tests/scenarios/*.script; do
    name="$(basename "$script" .script)"
    rm -rf "${save:?}"/*
    status=0
    "$binary" --headless --script "$script" --save-dir "$save/prefs" >"$save/out" 2>"$save/err" || status=$?
    {
        cat "$save/out"
        echo "--- stderr"
        cat "$save/err"
        echo "--- exit $status"
    } | sed -E 's/(pref timestart )[0-9]+:[0-9]+:[0-9]+:[0-9]+/\1<now>/' >"$out_dir/$name.trace"
done
echo "recorded $(ls "$out_dir" | wc -l) traces in $out_dir"
