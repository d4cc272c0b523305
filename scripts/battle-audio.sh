#!/usr/bin/env bash
# Renders autoplayed battles to a WAV file, as the real mixer plays them, and
# prints the mix's figures: length, integrated and loudest loudness, peak,
# the share of time the limiter lowered the gain by more than 1 dB, and the
# music and the effects measured apart with their balance, full-range and
# through the phone-speaker curve (800 Hz high-pass, 10 kHz low-pass).
#
#   scripts/battle-audio.sh [LEVELS] [OUT.wav]   # LEVELS: N or A-B (default 0-2)
#   BOSSFALL_SEED=7 BOSSFALL_SKILL=novice scripts/battle-audio.sh 20-21
#
# The WAV is kept (default battle-LEVELS.wav in the current folder) for listening.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BOSSFALL_BUILD_DIR:-$root/build}"
levels="${1:-0-2}"
out="${2:-battle-$levels.wav}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [[ ! -x "$build/bossfall" ]]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j "${BOSSFALL_JOBS:-$(nproc)}" --target bossfall
fi
"$build/bossfall" --headless --autoplay "$levels" --skill "${BOSSFALL_SKILL:-good}" --seed "${BOSSFALL_SEED:-1}" \
    --save-dir "$work" --audio-out "$out" --audio-report | grep -Ev '^[0-9]+\.[0-9]+ '
echo "wrote $out"
