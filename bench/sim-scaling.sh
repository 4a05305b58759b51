#!/usr/bin/env bash
# The simulator's throughput by number of threads, and what the save round-trip check costs.
#
#   bench/sim-scaling.sh BUILD_DIR [RUNS] [JOBS...]
#
# Plays RUNS runs of the bot BOT (newcomer unless set) from seed 1 (1000 unless given) with each job count (1 2 4 8 and every
# core unless given), then once on one job without the save check; prints wall, user and system
# time, throughput against one job, and checks that every report is the same.
set -euo pipefail
build=${1:?usage: bench/sim-scaling.sh BUILD_DIR [RUNS] [JOBS...]}
runs=${2:-1000}
bot=${BOT:-newcomer}
shift $(( $# >= 2 ? 2 : $# ))
jobs=("$@")
[ ${#jobs[@]} -gt 0 ] || jobs=(1 2 4 8 "$(nproc)")
game=$build/murkhollow
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # label, then simulate's arguments; prints "label wall user sys"
  local label=$1
  shift
  /usr/bin/time -f "%e %U %S" -o "$work/$label.time" \
    "$game" simulate --runs "$runs" --seed 1 --bot "$bot" --out "$work/$label.json" "$@" > /dev/null
  echo "$label $(cat "$work/$label.time")"
}

echo "$runs $bot runs, seed 1, on $(nproc) cores (load average $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-22s %9s %9s %9s %11s\n' "" wall_s user_s sys_s vs_1_job
base=""
for j in "${jobs[@]}"; do
  read -r label wall user sys < <(run "jobs$j" --jobs "$j")
  [ -n "$base" ] || base=$wall
  awk -v l="--jobs $j" -v w="$wall" -v u="$user" -v s="$sys" -v b="$base" \
    'BEGIN { printf "%-22s %9.1f %9.1f %9.1f %10.2fx\n", l, w, u, s, b / w }'
  cmp -s "$work/jobs${jobs[0]}.json" "$work/$label.json" || echo "  the report differs from --jobs ${jobs[0]}'s"
done
read -r label wall user sys < <(run nocheck --jobs 1 --no-save-check)
awk -v w="$wall" -v u="$user" -v s="$sys" -v b="$base" \
  'BEGIN { printf "%-22s %9.1f %9.1f %9.1f   check costs %.0f %%\n", "--jobs 1 --no-save-check", w, u, s, 100 * (b - w) / w }'
