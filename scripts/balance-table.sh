#!/usr/bin/env bash
# The balance table: the autoplay player runs the whole campaign for every
# skill level over several seeds and prints, per level and skill level, the
# share of battles won, the median battle time and the revivals used, as a
# Markdown table (the one in data/BALANCE.md is made by this script).
#
#   scripts/balance-table.sh [SEEDS] [path/to/bossfall]    # SEEDS defaults to 10
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seeds="${1:-10}"
binary="${2:-$root/build/bossfall}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for skill in novice good expert; do
    for seed in $(seq 1 "$seeds"); do
        (
            status=0
            "$binary" --headless --autoplay --skill "$skill" --seed "$seed" --save-dir "$work/save-$skill-$seed" \
                >"$work/run-$skill-$seed.txt" 2>&1 || status=$?
            grep -E '^level ' "$work/run-$skill-$seed.txt" | sed "s/^/$skill /" >"$work/lines-$skill-$seed.txt"
            echo "$skill $seed $status" >>"$work/status.txt"
        ) &
        while [[ $(jobs -r | wc -l) -ge $(nproc) ]]; do sleep 0.2; done
    done
done
wait
cat "$work"/lines-*.txt | python3 -c '
import sys, statistics, collections
rows = collections.defaultdict(list)
for line in sys.stdin:
    w = line.split()
    skill, level, result = w[0], int(w[2]), w[3]
    fields = dict(f.split("=") for f in w[4:])
    rows[(level, skill)].append((result == "won", float(fields["time"]), int(fields["revivals"]), int(fields["fighter"])))
skills = ["novice", "good", "expert"]
print("| Level | " + " | ".join(f"{s}: won, median time, revivals" for s in skills) + " |")
print("|---|" + "---|" * len(skills))
for level in range(22):
    cells = []
    for s in skills:
        r = rows.get((level, s), [])
        if not r:
            cells.append("not reached")
            continue
        won = sum(1 for x in r if x[0])
        cells.append(f"{won}/{len(r)}, {statistics.median(x[1] for x in r):.0f} s, {sum(x[2] for x in r) / len(r):.1f}")
    print(f"| {level} | " + " | ".join(cells) + " |")
'
echo
echo "Runs: $seeds seeds per skill level; exit statuses (0 = every level won):"
sort "$work/status.txt" | awk '{print "  " $0}'
