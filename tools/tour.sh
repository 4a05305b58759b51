#!/bin/sh
# Writes a screenshot of every screen of the game into OUT (default build/tour), with no display:
# each tools/tour/*.txt is an input script whose header names the scene, the window size and the
# saved-run keys it starts from. Usage: tools/tour.sh [BINARY] [OUT]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../build/murkhollow}
out=${2:-$here/../build/tour}
bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A saved run as the game itself writes one: a fresh run left after its first floor was dealt.
"$bin" --headless --no-ads --seed 5 --scene Game --frames 200 --prefs "$work/base.prefs" >/dev/null

failed=0
for script in "$here"/tour/*.txt; do
    name=$(basename "$script" .txt)
    header() { sed -n "s/^# $1: *//p" "$script" | head -n 1; }
    scene=$(header scene)
    window=$(header window)
    start=$(header start)
    prefs="$work/$name.prefs"
    rm -f "$prefs"
    [ "$start" = "saved run" ] && cp "$work/base.prefs" "$prefs"
    # "# set: KEY TYPE VALUE" lines change single keys of the store before the run.
    sed -n 's/^# set: *//p' "$script" | while read -r key type value; do
        "$bin" prefs set "$key" "$type" "$value" --prefs "$prefs" >/dev/null
    done
    ads=--no-ads
    [ "$(header adverts)" = "on" ] && ads=
    if (cd "$out" && "$bin" --headless $ads --seed 5 --scene "${scene:-Game}" ${window:+--window "$window"} \
            --prefs "$prefs" --script "$script" --frames 0 >/dev/null); then
        echo "tour: $out/$name.png"
    else
        echo "tour: $name failed" >&2
        failed=1
    fi
done
exit $failed
