#!/bin/sh
# Start-up to the first shown frame, and peak memory, of the client against the bare SDL2 + SDL2_ttf
# program (bench/baseline/BareWindow.cpp), both in an offscreen window of the same size, drawing the
# same way (SDL's software renderer into the window's surface), measured the same way: launched RUNS
# times each, taking turns; bench/baseline/FirstPresent.c, preloaded, ends each at its first shown
# frame (a present or a surface update) and notes the time; /usr/bin/time notes the peak
# resident memory. Then each runs once more to its own end (--frames 0: the client quits after its
# first frame, flushing its store), for the launch-to-exit times. Medians are compared.
#
#   bench/startup-compare.sh [BUILD_DIR] [RUNS]        (configured with -DMURKHOLLOW_BENCH=ON)
set -eu
build=${1:-build}
runs=${2:-21}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shim=$(cd "$build/bench" && pwd)/first_present.so
bare="$build/bench/bare_window 720x1280"
client="$build/murkhollow --window 720x1280 --frames 0 --prefs $tmp/prefs/preferences.json"

run() {  # name stop command...: appends "name microseconds kilobytes" to $tmp/<stop>
  name=$1; stop=$2; shift 2
  rm -rf "$tmp/prefs" "$tmp/shown"
  start=$(date +%s%N)
  if [ "$stop" = first-frame ]; then
    /usr/bin/time -f '%M' -o "$tmp/rss" env LD_PRELOAD="$shim" FIRST_PRESENT_FILE="$tmp/shown" "$@" >/dev/null 2>"$tmp/err" || true
    [ -s "$tmp/shown" ] || { echo "$name: no frame was shown" >&2; cat "$tmp/err" >&2; exit 1; }
    end=$(cat "$tmp/shown")
  else
    /usr/bin/time -f '%M' -o "$tmp/rss" "$@" >/dev/null 2>"$tmp/err" || { cat "$tmp/err" >&2; exit 1; }
    end=$(date +%s%N)
  fi
  echo "$name $(( (end - start) / 1000 )) $(tail -n 1 "$tmp/rss")" >> "$tmp/$stop"
}

i=0
while [ "$i" -lt "$runs" ]; do
  run bare first-frame $bare
  run client first-frame $client
  run bare exit $bare
  run client exit $client
  i=$((i + 1))
done

median() {  # file name column
  awk -v n="$2" -v c="$3" '$1 == n { print $c }' "$tmp/$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "runs each: $runs, SDL_VIDEODRIVER=$SDL_VIDEODRIVER, window 720x1280"
b=$(median first-frame bare 2); c=$(median first-frame client 2)
echo "start-up to first shown frame, median: bare $((b / 1000)) ms, client $((c / 1000)) ms, ratio $(ratio "$c" "$b") (goal <= 1.3)"
b=$(median first-frame bare 3); c=$(median first-frame client 3)
echo "peak memory to first shown frame (max RSS), median: bare $((b / 1024)) MiB, client $((c / 1024)) MiB, ratio $(ratio "$c" "$b") (goal <= 1.5)"
b=$(median exit bare 2); c=$(median exit client 2)
echo "launch to exit after the first frame, median: bare $((b / 1000)) ms, client $((c / 1000)) ms, ratio $(ratio "$c" "$b")"
b=$(median exit bare 3); c=$(median exit client 3)
echo "peak memory to exit (max RSS), median: bare $((b / 1024)) MiB, client $((c / 1024)) MiB, ratio $(ratio "$c" "$b")"
