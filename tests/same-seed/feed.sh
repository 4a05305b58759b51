#!/bin/sh
# The same seed plays the same game on every build: seeded fights that play themselves give the same
# feed, line for line, from the desktop build (GCC, libstdc++), a clang build with libc++ and the
# wasm build under node. Each standard library maps random draws to ranges its own way; the game
# does it in its own code (src/platform/Random.cpp), and this shows it.
#   tests/same-seed/feed.sh GCC_BINARY LIBCXX_BINARY WASM_MODULE
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
gcc_binary=$1 libcxx_binary=$2 wasm_module=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Sixty rounds of the self-playing round: fights, doors, the shop and deaths on the way.
script="$out/rounds.txt"
for _ in $(seq 60); do cat "$root/tests/scripts/autoplay_round.txt"; done > "$script"

passed=0 failed=0
for seed in 3 10 77 2024; do
  args="--headless --no-ads --scene Game --seed $seed --script $script --prefs $out/prefs-SUFFIX.json --log-feed"
  "$gcc_binary" $(echo "$args" | sed s/SUFFIX/gcc-$seed/) > "$out/gcc-$seed.txt" 2> "$out/gcc-$seed.err"
  "$libcxx_binary" $(echo "$args" | sed s/SUFFIX/libcxx-$seed/) > "$out/libcxx-$seed.txt" 2> "$out/libcxx-$seed.err"
  node --no-warnings "$root/tools/web/run-wasi.mjs" "$wasm_module" $(echo "$args" | sed s/SUFFIX/wasm-$seed/) \
    > "$out/wasm-$seed.txt" 2> "$out/wasm-$seed.err"
  lines=$(wc -l < "$out/gcc-$seed.txt")
  if [ "$lines" -lt 20 ]; then
    echo "seed $seed: only $lines feed lines from the GCC build:"; cat "$out/gcc-$seed.txt" "$out/gcc-$seed.err"
    failed=$((failed + 1))
  elif cmp -s "$out/gcc-$seed.txt" "$out/libcxx-$seed.txt" && cmp -s "$out/gcc-$seed.txt" "$out/wasm-$seed.txt"; then
    echo "seed $seed: the same $lines feed lines on GCC, clang with libc++ and wasm"
    passed=$((passed + 1))
  else
    echo "seed $seed: the feeds differ"
    diff "$out/gcc-$seed.txt" "$out/libcxx-$seed.txt" | head -n 5 | sed 's/^/  gcc vs libc++: /'
    diff "$out/gcc-$seed.txt" "$out/wasm-$seed.txt" | head -n 5 | sed 's/^/  gcc vs wasm: /'
    failed=$((failed + 1))
  fi
done
# Whole runs of the simulator's bot, to the end: the summary of every floor, death and card played.
simulate="simulate --runs 3 --bot careful"
"$gcc_binary" --seed 5 $simulate > "$out/gcc-sim.txt" 2>&1
"$libcxx_binary" --seed 5 $simulate > "$out/libcxx-sim.txt" 2>&1
node --no-warnings "$root/tools/web/run-wasi.mjs" "$wasm_module" --seed 5 $simulate > "$out/wasm-sim.txt" 2>&1
if [ -s "$out/gcc-sim.txt" ] && cmp -s "$out/gcc-sim.txt" "$out/libcxx-sim.txt" &&
   cmp -s "$out/gcc-sim.txt" "$out/wasm-sim.txt"; then
  echo "simulated runs: the same summary on GCC, clang with libc++ and wasm"
  passed=$((passed + 1))
else
  echo "simulated runs: the summaries differ"
  diff "$out/gcc-sim.txt" "$out/libcxx-sim.txt" | head -n 5 | sed 's/^/  gcc vs libc++: /'
  diff "$out/gcc-sim.txt" "$out/wasm-sim.txt" | head -n 5 | sed 's/^/  gcc vs wasm: /'
  failed=$((failed + 1))
fi

echo "same-seed: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
