#!/bin/sh
# The installed game, from a folder with no source tree: its version, a headless fight and a
# simulated run, each from the installed files alone.
#
#   tools/deb/installed-check.sh /usr/games/murkhollow
set -eu
game=$1
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
cd "$here"
env -u MURKHOLLOW_ASSETS "$game" --version
env -u MURKHOLLOW_ASSETS "$game" --headless --scene Game --seed 1 --frames 600 --prefs "$here/preferences.json"
env -u MURKHOLLOW_ASSETS "$game" simulate --runs 1 --seed 1 --bot careful > simulated.txt
head -n 1 simulated.txt
echo "installed game: version, a headless fight and a simulated run from $here"
