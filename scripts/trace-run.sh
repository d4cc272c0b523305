#!/usr/bin/env bash
# Sourced by the scripts that record or compare traces: runs one command of the
# game and writes its trace in the layout of tests/scenarios/traces (standard
# output, "--- stderr", standard error, "--- exit N"), with the start time written
# at first launch replaced by <now>.
#
#   bossfall_write_trace OUT_FILE SCRATCH_DIR COMMAND...
# SCRATCH_DIR (emptied first) holds the output while the command runs, and may hold its save.
bossfall_write_trace() {
    local out_file="$1" scratch="$2"
    shift 2
    rm -rf "${scratch:?}"/*
    local status=0
    "$@" >"$scratch/.out" 2>"$scratch/.err" </dev/null || status=$?
    {
        cat "$scratch/.out"
        echo "--- stderr"
        cat "$scratch/.err"
        echo "--- exit $status"
    } | sed -E 's/(pref timestart )[0-9]+:[0-9]+:[0-9]+:[0-9]+/\1<now>/' >"$out_file"
}

# The runner a binary of another processor needs (BOSSFALL_RUNNER, e.g.
# "qemu-aarch64 -L /usr/aarch64-linux-gnu"), as the array bossfall_runner.
read -r -a bossfall_runner <<<"${BOSSFALL_RUNNER:-}"

# Compares every trace of EXPECTED_DIR with the one of the same name in
# ACTUAL_DIR: one line per trace, the first differing line of each that differs;
# status 1 when any differs or is missing. LABEL names the actual side.
bossfall_compare_traces() {
    local expected_dir="$1" actual_dir="$2" label="$3"
    local failed=0 count=0 expected name line
    for expected in "$expected_dir"/*.trace; do
        name="$(basename "$expected" .trace)"
        count=$((count + 1))
        if [[ ! -f "$actual_dir/$name.trace" ]]; then
            echo "FAIL $name: no trace from $label"
            failed=$((failed + 1))
        elif cmp -s "$expected" "$actual_dir/$name.trace"; then
            echo "ok   $name"
        else
            local said
            said="$(cmp "$expected" "$actual_dir/$name.trace" 2>&1 || true)"
            line="$(sed -nE 's/.* line ([0-9]+).*/\1/p' <<<"$said")"
            line="${line:-0}"
            if [[ "$said" == *EOF* ]]; then
                line=$((line + 1)) # one trace ends after that line
            fi
            echo "FAIL $name: first difference at line $line"
            echo "  $label: $(sed -n "${line}p" "$actual_dir/$name.trace")"
            echo "  x86-64: $(sed -n "${line}p" "$expected")"
            failed=$((failed + 1))
        fi
    done
    echo "$((count - failed)) of $count traces identical on $label"
    [[ $failed -eq 0 ]]
}
