#!/usr/bin/env bash
# Builds Bossfall and passes every test, as a list of stages run in order; it
# stops at the first failure and ends with the wall and CPU time of each stage.
#
#   gcc        build/ with gcc, warnings as errors; every test (ctest)
#   sanitize   build-sanitize/ with clang: AddressSanitizer and UndefinedBehaviorSanitizer
#              (with float-cast-overflow), warnings as errors; every test but the kill test
#   fuzz       the libFuzzer targets of build-sanitize/ (script, save-file and data
#              readers), BOSSFALL_FUZZ_SECONDS each (default 20) from tests/fuzz/corpus/
#   tsan       build-tsan/ with clang and ThreadSanitizer: only the ad layer and
#              main-thread tests (bossfall_tsan_tests)
#   arm64      build-arm64/: the headless game cross-compiled for ARM64, run under qemu: no
#              fused multiply-add in it, its pinned float bits, every scenario trace and the seeded autoplay runs of
#              tests/determinism/autoplay_runs.txt byte for byte as on x86-64, and the replays
#              each build keeps play to the same end on the other (tests/web/replay_lines.sh)
#   bench      the benchmarks of build/, once briefly
#   web        the web build: traces and replays in wasm under node, browser tests (scripts/web-test.sh)
#
#   scripts/test.sh                                     # every stage
#   BOSSFALL_STAGES="gcc fuzz" scripts/test.sh          # some stages (a later one may need an earlier one's build)
#   BOSSFALL_STAGES=fuzz BOSSFALL_FUZZ_SECONDS=3600 scripts/test.sh   # a long fuzz run
#   BOSSFALL_KILL_RUNS=2000 scripts/test.sh             # a long kill test
#   BOSSFALL_BUILD_DIR, BOSSFALL_SANITIZE_BUILD_DIR, BOSSFALL_TSAN_BUILD_DIR, BOSSFALL_ARM64_BUILD_DIR
#   choose other folders;
#   BOSSFALL_JOBS the number of parallel jobs (default: every core).
#
# A new stage is a function stage_<name> and its name in ALL_STAGES.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BOSSFALL_BUILD_DIR:-$root/build}"
sanitize_build="${BOSSFALL_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
tsan_build="${BOSSFALL_TSAN_BUILD_DIR:-$root/build-tsan}"
arm64_build="${BOSSFALL_ARM64_BUILD_DIR:-$root/build-arm64}"
fuzz_seconds="${BOSSFALL_FUZZ_SECONDS:-20}"
jobs="${BOSSFALL_JOBS:-$(nproc)}"
clang_cxx="clang++-14"

ALL_STAGES=(gcc sanitize fuzz tsan arm64 bench web)
read -r -a stages <<<"${BOSSFALL_STAGES:-${ALL_STAGES[*]}}"

configure() { # folder, then cmake options
    local dir="$1"
    shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOSSFALL_WERROR=ON "$@" >/dev/null
}

stage_gcc() {
    # The same settings as play.sh's, so that the two share build/.
    cmake -S "$root" -B "$build" "${BOSSFALL_GCC_SETTINGS[@]}" >/dev/null
    cmake --build "$build" -j "$jobs"
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
}

stage_sanitize() {
    configure "$sanitize_build" -DCMAKE_CXX_COMPILER="$clang_cxx" -DBOSSFALL_SANITIZE=ON -DBOSSFALL_FUZZ=ON \
        -DBOSSFALL_BENCH=OFF
    cmake --build "$sanitize_build" -j "$jobs"
    # The kill test checks files, not memory: the gcc stage runs it.
    ctest --test-dir "$sanitize_build" --output-on-failure -j "$jobs" -E '^SaveKillTest\.'
}

stage_fuzz() {
    configure "$sanitize_build" -DCMAKE_CXX_COMPILER="$clang_cxx" -DBOSSFALL_SANITIZE=ON -DBOSSFALL_FUZZ=ON \
        -DBOSSFALL_BENCH=OFF
    local target
    for target in script prefs data; do
        cmake --build "$sanitize_build" -j "$jobs" --target "bossfall_fuzz_$target"
    done
    local work
    work="$(mktemp -d)"
    for target in script prefs data; do
        echo "-- fuzzing the $target reader for $fuzz_seconds s"
        mkdir -p "$work/$target"
        # New inputs go to the scratch folder; the seeds in the repository stay as they are.
        if ! "$sanitize_build/bossfall_fuzz_$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
            -artifact_prefix="$work/$target-" "$work/$target" "$root/tests/fuzz/corpus/$target" \
            >"$work/$target.log" 2>&1; then
            tail -n 40 "$work/$target.log"
            echo "bossfall: the $target fuzzer found a fault; the input is in $work" >&2
            return 1
        fi
        grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target.log" || true
    done
    rm -rf "$work"
}

stage_tsan() {
    configure "$tsan_build" -DCMAKE_CXX_COMPILER="$clang_cxx" -DBOSSFALL_TSAN=ON -DBOSSFALL_BENCH=OFF
    cmake --build "$tsan_build" -j "$jobs" --target bossfall_tsan_tests
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$tsan_build/bossfall_tsan_tests" --gtest_brief=1
}

# One game on every processor: the ARM64 build under qemu against the x86-64 one.
stage_arm64() {
    bossfall_install_arm64_deps
    configure "$arm64_build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/arm64-linux.cmake"
    cmake --build "$arm64_build" -j "$jobs"
    # The reference: the native game of this tree (up to date when the gcc stage ran).
    configure "$build" -DCMAKE_CXX_COMPILER=g++
    cmake --build "$build" -j "$jobs" --target bossfall
    local qemu="qemu-aarch64 -L /usr/aarch64-linux-gnu"
    local work
    work="$(mktemp -d)"
    # shellcheck source=trace-run.sh
    source "$root/scripts/trace-run.sh"
    # -ffp-contract=off is checked on every compile line; this checks what the compiler made of it.
    echo "-- no fused multiply-add in the ARM64 game"
    local fused
    fused="$(aarch64-linux-gnu-objdump -d "$arm64_build/bossfall" | grep -cE '\s(fmadd|fmsub|fnmadd|fnmsub|fmla|fmls)\s' || true)"
    if [[ "$fused" != 0 ]]; then
        echo "bossfall: $fused fused multiply-add instructions in $arm64_build/bossfall" >&2
        return 1
    fi
    echo "-- pinned float bits"
    $qemu "$arm64_build/bossfall_float_pins" >"$work/float_pins.txt"
    diff -u "$root/tests/determinism/float_pins.txt" "$work/float_pins.txt"
    echo "-- scenario traces"
    BOSSFALL_RUNNER="$qemu" "$root/scripts/record-traces.sh" "$arm64_build/bossfall" "$work/scenarios" >/dev/null
    bossfall_compare_traces "$root/tests/scenarios/traces" "$work/scenarios" ARM64
    echo "-- seeded autoplay runs"
    "$root/scripts/autoplay-traces.sh" "$build/bossfall" "$work/x86-64"
    BOSSFALL_RUNNER="$qemu" "$root/scripts/autoplay-traces.sh" "$arm64_build/bossfall" "$work/arm64"
    bossfall_compare_traces "$work/x86-64" "$work/arm64" ARM64
    echo "-- replays"
    # The replays each build keeps play to the same end on the other (and in wasm when the web
    # build is there already; the web stage checks all three again).
    local builds=("x86-64=$build/bossfall" "arm64=$qemu $arm64_build/bossfall")
    local web_module="${BOSSFALL_WEB_BUILD_DIR:-$root/build-web}/bossfall.js"
    if [[ -f "$web_module" ]] && command -v node >/dev/null 2>&1; then
        builds+=("wasm=node --no-experimental-fetch $root/tests/web/wasm_replay.js $web_module")
    fi
    "$root/tests/web/replay_lines.sh" "${builds[@]}"
    rm -rf "$work"
}

stage_bench() {
    if [[ -x "$build/bossfall_bench" ]]; then
        "$build/bossfall_bench" --benchmark_min_time=0.01
    else
        echo "-- no benchmarks in $build"
    fi
}

stage_web() {
    "$root/scripts/web-test.sh"
}

# Sets children_cpu to the CPU seconds (user + system) of this shell's finished
# children so far. `times` must run in this shell: a command substitution would
# ask a subshell, which has no children.
times_file="$(mktemp)"
trap 'rm -f "$times_file"' EXIT
measure_cpu() {
    times >"$times_file"
    children_cpu=$(awk 'NR == 2 { split($1, u, "m"); split($2, s, "m"); print u[1] * 60 + u[2] + s[1] * 60 + s[2] }' \
        "$times_file")
}

# shellcheck source=install-deps.sh
source "$root/scripts/install-deps.sh"
bossfall_install_deps
# shellcheck source=build-settings.sh
source "$root/scripts/build-settings.sh"

summary=()
for stage in "${stages[@]}"; do
    if ! declare -F "stage_$stage" >/dev/null; then
        echo "bossfall: no stage named \"$stage\" (stages: ${ALL_STAGES[*]})" >&2
        exit 2
    fi
    echo "== $stage"
    started=$SECONDS
    measure_cpu
    cpu_before=$children_cpu
    "stage_$stage"
    measure_cpu
    cpu_after=$children_cpu
    summary+=("$(printf '%-10s %6d s wall %8.1f s CPU' "$stage" $((SECONDS - started)) \
        "$(awk -v a="$cpu_after" -v b="$cpu_before" 'BEGIN { print a - b }')")")
    echo "-- ${summary[-1]}"
done
echo "== all passed ($jobs cores)"
printf '   %s\n' "${summary[@]}"
