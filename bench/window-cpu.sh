#!/usr/bin/env bash
# The window's steady CPU, next to the bare SDL2 loop (bench/baseline/BareLoop.cpp) in the same run.
#
#   bench/window-cpu.sh BUILD_DIR [SECONDS] [ROUNDS]
#
# Each round runs every case once, taking turns, in a 720 x 1280 window on a private Xvfb display:
# the bare loop, the title, a fight waiting for the player, the settings open over a fight, and a
# still screen (the tutorial's opening screen: nothing on it moves).
# The settings are opened as a player would, by the Esc key (xdotool), so that the window plays as
# it does by hand. A case is left 4 s to start, then its processor time (all threads, user and system, from
# /proc) is read over SECONDS of wall time. Prints each case's median share of one core and its
# ratio to the bare loop. SDL_RENDER_DRIVER (opengl, software) picks the driver for all of them.
set -euo pipefail
build=${1:?usage: bench/window-cpu.sh BUILD_DIR [SECONDS] [ROUNDS]}
seconds=${2:-10}
rounds=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
game=$build/murkhollow
bare=$build/bench/bare_loop
for program in "$game" "$bare"; do
  [ -x "$program" ] || { echo "window-cpu: no $program (build with -DMURKHOLLOW_BENCH=ON)" >&2; exit 1; }
done
command -v Xvfb > /dev/null || { echo "window-cpu: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
command -v xdotool > /dev/null || { echo "window-cpu: xdotool is missing (apt-get install xdotool)" >&2; exit 1; }

work=$(mktemp -d)
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1400x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy

ticks=$(getconf CLK_TCK)

cpu_of() {  # user + system ticks of a process and all its threads
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

run_case() {  # name, a key to press 3 s in ("" for none), then the command; prints the share of one core in percent
  local name=$1 key=$2
  shift 2
  rm -f "$work/prefs"
  "$@" > "$work/$name.log" 2>&1 &
  local pid=$!
  if [ -n "$key" ]; then
    sleep 3
    xdotool windowfocus --sync "$(xdotool search --sync --pid $pid | head -n 1)" key "$key"
    sleep 1
  else
    sleep 4
  fi
  local before after
  before=$(cpu_of $pid)
  sleep "$seconds"
  after=$(cpu_of $pid)
  kill -TERM $pid 2> /dev/null || true
  wait $pid 2> /dev/null || true
  awk -v d=$((after - before)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f\n", 100 * d / t / s }'
}

window=(--window 720x1280 --no-ads --prefs "$work/prefs" --seed 5)
cases=(bare title fight settings still)
for ((r = 1; r <= rounds; ++r)); do
  run_case bare "" "$bare" 720x1280 >> "$work/bare.cpu"
  run_case title "" "$game" "${window[@]}" --scene Title >> "$work/title.cpu"
  run_case fight "" "$game" "${window[@]}" --scene Game >> "$work/fight.cpu"
  run_case settings Escape "$game" "${window[@]}" --scene Game >> "$work/settings.cpu"
  run_case still "" "$game" "${window[@]}" --scene Tutorial >> "$work/still.cpu"
  echo "round $r: $(for c in "${cases[@]}"; do printf '%s %s%%  ' "$c" "$(tail -n 1 "$work/$c.cpu")"; done)"
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
bare_median=$(median "$work/bare.cpu")
echo "driver: ${SDL_RENDER_DRIVER:-default}; ${seconds} s a case, medians of $rounds rounds (% of one core)"
for c in "${cases[@]}"; do
  m=$(median "$work/$c.cpu")
  awk -v c="$c" -v m="$m" -v b="$bare_median" 'BEGIN { printf "  %-9s %6.1f %%   %5.2f x the bare loop\n", c, m, (b > 0 ? m / b : 0) }'
done
