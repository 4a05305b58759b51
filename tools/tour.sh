#!/bin/sh
# Writes a screenshot of every screen of the game into OUT (default build/tour), with no display:
# each tools/tour/*.txt is an input script whose header names the scene, the window size and the
# saved-run keys it starts from; "# also: WxH ..." draws the screen again at those window sizes into
# OUT/WxH/. Every screen is drawn twice: with the settings' normal text into OUT and with large
# text into OUT/large. With --check every screenshot also goes through the layout check, and the
# tour fails on what it finds. Usage: tools/tour.sh [--check] [BINARY] [OUT]
set -eu
check=
if [ "${1:-}" = "--check" ]; then
    check=--layout-check
    shift
fi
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

# shoot NAME SCRIPT SCENE WINDOW PREFS ADS DIR: one run of a script, its screenshots into DIR.
shoot() {
    mkdir -p "$7"
    if (cd "$7" && "$bin" --headless $6 --seed "$seed" --scene "${3:-Game}" ${4:+--window "$4"} \
            --prefs "$5" --script "$2" --frames 0 $shotcheck >/dev/null); then
        echo "tour: $7/$1.png"
    else
        echo "tour: $1${4:+ at $4} failed" >&2
        failed=1
    fi
}

# tour TEXTSIZE DIR: every script once into DIR, with the store's TextSize at 1 (large) or untouched.
tour() {
    mkdir -p "$work/$1"
    for script in "$here"/tour/*.txt; do
        name=$(basename "$script" .txt)
        # A picture that shows another screen than its name is a fault: each script says what it drew.
        if ! grep -q '^expect ' "$script"; then
            echo "tour: $name asserts nothing of its screen (no expect step)" >&2
            failed=1
        fi
        header() { sed -n "s/^# $1: *//p" "$script" | head -n 1; }
        scene=$(header scene)
        window=$(header window)
        start=$(header start)
        prefs="$work/$1/$name.prefs"
        rm -f "$prefs"
        [ "$start" = "saved run" ] && cp "$work/base.prefs" "$prefs"
        # "# records: FILE" starts from the runs recorded in tools/tour/FILE (kept beside the store).
        records=$(header records)
        rm -f "$work/$1/$name.records."* "$prefs.records."*
        [ -n "$records" ] && cp "$here/tour/$records" "$work/$1/$name.records.json"
        [ "$1" = 1 ] && "$bin" prefs set TextSize int 1 --prefs "$prefs" >/dev/null
        # "# set: KEY TYPE VALUE" lines change single keys of the store before the run.
        sed -n 's/^# set: *//p' "$script" | while read -r key type value; do
            "$bin" prefs set "$key" "$type" "$value" --prefs "$prefs" >/dev/null
        done
        # A filmstrip ("# film: yes") catches the screen mid-motion, where a struck card is shrunk
        # for a moment: its frames are pictures of motion, not screens, and are not checked.
        shotcheck=$check
        [ "$(header film)" = "yes" ] && shotcheck=
        ads=--no-ads
        [ "$(header adverts)" = "on" ] && ads=
        # "# seed: N" plays the script from other draws than the rest (a move the screen must show).
        seed=$(header seed)
        seed=${seed:-5}
        for size in $(header also); do
            [ -f "$prefs" ] && cp "$prefs" "$prefs.$size"
            rm -f "$work/$1/$name.prefs.records."* "$prefs.$size.records."*
            [ -n "$records" ] && cp "$here/tour/$records" "$work/$1/$name.prefs.records.json"
            shoot "$name" "$script" "$scene" "$size" "$prefs.$size" "$ads" "$2/$size"
        done
        shoot "$name" "$script" "$scene" "$window" "$prefs" "$ads" "$2"
    done
}

failed=0
tour 0 "$out"
tour 1 "$out/large"
exit $failed
