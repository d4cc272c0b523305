#!/usr/bin/env bash
# The battle benchmarks, each case in a process of its own, pinned to one core.
#
#   scripts/bench-battle.sh build-release/bossfall_bench [OTHER_BENCH ...]
#
# Cases run one after another in one process inherit the heap the earlier ones
# left behind, and a crowded frame is sensitive to where its objects lie: run
# in one process, the later cases measure up to a third slower. Here every case
# gets a fresh process. With several binaries (say the one before and the one
# after a change) the cases are interleaved, so a busy moment of the machine
# hits both alike. Prints, per case and binary, the median of the repetitions
# and their coefficient of variation.
#
# Environment: BENCH_CORE (default 3), BENCH_REPETITIONS (default 5),
# BENCH_FILTER (a grep pattern over the case names, default every case).
set -euo pipefail

if [[ $# -eq 0 ]]; then
    echo "usage: $0 BENCH_BINARY [OTHER_BENCH_BINARY ...]" >&2
    exit 2
fi
core=${BENCH_CORE:-3}
repetitions=${BENCH_REPETITIONS:-5}
filter=${BENCH_FILTER:-.}

cases=()
for shots in 30 300 1000 3000; do
    for meeting in 0 1; do
        cases+=("BM_BattleFrame/shots:$shots/meeting:$meeting/")
    done
done
cases+=("BM_Level21Battle/")

printf '%-40s' "case"
for binary in "$@"; do
    printf '  %-28s' "$(basename "$(dirname "$binary")")"
done
printf '\n'
for name in "${cases[@]}"; do
    grep -q -- "$filter" <<<"$name" || continue
    printf '%-40s' "${name%/}"
    for binary in "$@"; do
        result=$(taskset -c "$core" "$binary" --benchmark_filter="^${name}" \
            --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true 2>/dev/null |
            awk '/_median /{m=$2" "$3} /_cv /{c=$2" "$3} END {print m"  cv "c}')
        printf '  %-28s' "$result"
    done
    printf '\n'
done
