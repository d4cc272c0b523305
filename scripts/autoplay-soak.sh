#!/usr/bin/env bash
# The soak: the autoplay campaign five times over, all 22 levels, under
# AddressSanitizer and UndefinedBehaviorSanitizer, with the simulated ad
# network failing at random (no fill, failed shows, late loads). Each run also
# checks, at every visit of the level select, that the live objects and the
# heap stay bounded, that no pool handed out an active copy and that the stored
# coins equal the wallet (`--soak`). Fails on any sanitizer finding or failed
# check. Not part of the test command (about two minutes of CPU).
#
#   scripts/autoplay-soak.sh [RUNS]      # RUNS defaults to 5
#   BOSSFALL_ASAN_BUILD_DIR=/tmp/b-asan scripts/autoplay-soak.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
asan_build="${BOSSFALL_ASAN_BUILD_DIR:-$root/build-asan}"
runs="${1:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake -S "$root" -B "$asan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOSSFALL_SANITIZE=ON -DBOSSFALL_BENCH=OFF >/dev/null
cmake --build "$asan_build" -j "$(nproc)" --target bossfall

skills=(novice good expert)
failed=0
for run in $(seq 1 "$runs"); do
    skill="${skills[$(((run - 1) % 3))]}"
    status=0
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$asan_build/bossfall" --headless --autoplay --soak --skill "$skill" --seed "$run" \
        --save-dir "$work/save-$run" >"$work/run-$run.txt" 2>"$work/err-$run.txt" || status=$?
    summary="$(grep -E '^autoplay ' "$work/run-$run.txt" || echo 'no summary')"
    echo "run $run ($skill, seed $run): exit $status; $summary"
    grep -E '^soak failed' "$work/run-$run.txt" || true
    if [[ $status -ne 0 && $status -ne 3 ]] || grep -qE 'ERROR: AddressSanitizer|runtime error' "$work/err-$run.txt"; then
        failed=1
        tail -20 "$work/err-$run.txt"
    fi
done
if [[ $failed -ne 0 ]]; then
    echo "soak: FAILED"
    exit 1
fi
echo "soak: clean ($runs runs)"
