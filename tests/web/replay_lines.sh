#!/usr/bin/env bash
# The same replay plays to the same end on every build: replays kept by the
# autoplay player of each build (its save folder's replays/) are checked by
# every build with `bossfall --headless --replay FILE`, and every build must
# print the identical line ("replay level N won|lost fighter=F time=S
# damage=D revivals=R") for each. A build that refused one (diverging) or
# saw another end fails the check.
#
#   tests/web/replay_lines.sh NAME=COMMAND [NAME=COMMAND ...]
#
# A COMMAND is how to run that build's bossfall (words split at spaces), e.g.
#   native=build/bossfall
#   wasm="node --no-experimental-fetch tests/web/wasm_replay.js build-web/bossfall.js"  (the wasm module)
#   arm64="qemu-aarch64 -L /usr/aarch64-linux-gnu build-arm64/bossfall"
# The wasm module is driven by tests/web/wasm_replay.js (its "code" and "line"
# commands); any other command takes bossfall's own command line.
# BOSSFALL_REPLAY_LEVELS and BOSSFALL_REPLAY_SEED choose the recorded battles
# (default: levels 0-2 with seed 11).
set -euo pipefail

levels="${BOSSFALL_REPLAY_LEVELS:-0-2}"
seed="${BOSSFALL_REPLAY_SEED:-11}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

names=()
declare -A commands
for build in "$@"; do
    names+=("${build%%=*}")
    commands["${build%%=*}"]="${build#*=}"
done

is_wasm() { [[ "${commands[$1]}" == *wasm_replay.js* ]]; }

# Each build records its own battles.
for name in "${names[@]}"; do
    read -r -a run <<<"${commands[$name]}"
    mkdir -p "$work/$name/replays"
    if is_wasm "$name"; then
        # One level a run: the module keeps its save folder in its own memory.
        first="${levels%-*}"
        last="${levels#*-}"
        for ((level = first; level <= last; ++level)); do
            "${run[@]}" code "$level" "$seed" >"$work/$name/replays/level$level.bfr"
        done
    else
        "${run[@]}" --headless --autoplay "$levels" --seed "$seed" --save-dir "$work/$name" >/dev/null
    fi
done

# Every build checks every build's replays.
failed=0
checked=0
for recorder in "${names[@]}"; do
    for file in "$work/$recorder"/replays/*.bfr; do
        expected=""
        for name in "${names[@]}"; do
            read -r -a run <<<"${commands[$name]}"
            if is_wasm "$name"; then
                line="$("${run[@]}" line "$file" 2>&1)" || line="refused: $line"
            else
                line="$("${run[@]}" --headless --replay "$file" 2>&1)" || line="refused: $line"
            fi
            if [[ -z "$expected" ]]; then
                expected="$line"
            elif [[ "$line" != "$expected" ]]; then
                echo "FAIL $recorder's $(basename "$file"): ${names[0]} prints \"$expected\", $name \"$line\""
                failed=1
            fi
        done
        if [[ "$expected" == refused:* ]]; then
            echo "FAIL $recorder's $(basename "$file"): $expected"
            failed=1
        fi
        echo "     $recorder's $(basename "$file"): $expected"
        checked=$((checked + 1))
    done
done
if [[ $checked -eq 0 ]]; then
    echo "FAIL no replay was kept"
    exit 1
fi
echo "$checked replays print the same line on ${names[*]}"
exit "$failed"
