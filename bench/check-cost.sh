#!/usr/bin/env bash
# What the save round-trip check costs in wall time: the same newcomer runs with and without it, on
# one pinned core, in turn, pair by pair, so that a machine whose speed drifts moves both halves.
# The runs with the check also time the checks themselves (--time-checks): their share of the same
# process's time ("inside") does not move with the machine's speed as the pairs do.
#
#   bench/check-cost.sh BUILD_DIR [RUNS] [PAIRS] [CPU]
#
# RUNS newcomer runs from seed 1 (1000 unless given), PAIRS pairs after one warm-up pair (5 unless
# given), on processor CPU (the last one unless given). Prints every pair and the medians, and checks
# that the check changed no report.
set -euo pipefail
build=${1:?usage: bench/check-cost.sh BUILD_DIR [RUNS] [PAIRS] [CPU]}
runs=${2:-1000}
pairs=${3:-5}
cpu=${4:-$(($(nproc) - 1))}
game=$build/murkhollow
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

timed() {  # report file, then simulate's extra arguments; prints the wall seconds
  local report=$1
  shift
  /usr/bin/time -f "%e" -o "$work/time" taskset -c "$cpu" \
    "$game" simulate --runs "$runs" --seed 1 --bot newcomer --jobs 1 --out "$report" "$@" > /dev/null 2> "$work/err"
  cat "$work/time"
}
inside() {  # the checks' share of the last timed run, in per cent over the rest of it
  sed -n 's/^save checks: .* of runs, \([0-9.]*\) % over the rest$/\1/p' "$work/err"
}

echo "$runs newcomer runs, seed 1, on cpu $cpu of $(nproc) (load average $(cut -d' ' -f1-3 /proc/loadavg))"
timed "$work/on.json" --time-checks > /dev/null
timed "$work/off.json" --no-save-check > /dev/null
cmp -s "$work/on.json" "$work/off.json" || { echo "the reports differ with and without the check" >&2; exit 1; }
printf '%-6s %8s %8s %8s %9s\n' pair on_s off_s on/off inside_%
: > "$work/pairs"
for i in $(seq "$pairs"); do
  on=$(timed "$work/on.json" --time-checks)
  share=$(inside)
  off=$(timed "$work/off.json" --no-save-check)
  ratio=$(echo "scale=4; $on / $off" | bc)
  printf '%-6s %8s %8s %8s %9s\n' "$i" "$on" "$off" "$ratio" "$share"
  echo "$on $off $ratio $share" >> "$work/pairs"
done
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
printf '%-6s %8s %8s %8s %9s\n' median "$(cut -d' ' -f1 "$work/pairs" | median)" \
  "$(cut -d' ' -f2 "$work/pairs" | median)" "$(cut -d' ' -f3 "$work/pairs" | median)" \
  "$(cut -d' ' -f4 "$work/pairs" | median)"
