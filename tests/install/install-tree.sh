#!/bin/sh
# The install tree: `cmake --install` of the build into a staging folder puts every file a desktop
# needs in place, the icons at their sizes, and the installed binary plays from its own files,
# whatever folder it is started in.
#
#   tests/install/install-tree.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install tree: $*" >&2; exit 1; }

DESTDIR="$tmp/stage" cmake --install "$build" --prefix /usr >/dev/null
usr="$tmp/stage/usr"
for file in bin/murkhollow share/murkhollow/assets/scenes/Title.json share/murkhollow/assets/sprites/Cards/Slash.txt \
            share/murkhollow/fonts/DejaVuSans.ttf share/murkhollow/fonts/DejaVuSans-Bold.ttf \
            share/applications/org.murkhollow.Murkhollow.desktop share/metainfo/org.murkhollow.Murkhollow.metainfo.xml \
            share/man/man6/murkhollow.6 share/doc/murkhollow/LICENSE share/doc/murkhollow/DejaVu-LICENSE; do
  [ -s "$usr/$file" ] || fail "no $file"
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$usr/share/icons/hicolor/${size}x${size}/apps/org.murkhollow.Murkhollow.png"
  [ -s "$icon" ] || fail "no ${size} px icon"
  # The PNG header's width and height, four bytes each from byte 16.
  got=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ printf "%d %d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$got" = "$size $size" ] || fail "the ${size} px icon is $got"
done

cd "$tmp"
env -u MURKHOLLOW_ASSETS "$usr/bin/murkhollow" --version | grep -q '^murkhollow ' || fail "--version"
env -u MURKHOLLOW_ASSETS "$usr/bin/murkhollow" simulate --runs 1 --seed 1 --bot careful > sim.txt || fail "the simulated run"
env -u MURKHOLLOW_ASSETS "$usr/bin/murkhollow" --headless --scene Game --frames 120 --prefs "$tmp/prefs.json" \
  || fail "a headless fight"
# The installed binary reads the installed assets, not the build's: without them it stops, naming them.
rm -r "$usr/share/murkhollow/assets/templates"
if env -u MURKHOLLOW_ASSETS "$usr/bin/murkhollow" --headless --scene Game --frames 1 --prefs "$tmp/prefs.json" 2> err.txt; then
  fail "played on without its installed templates"
fi
grep -q "$usr/share/murkhollow/assets/templates" err.txt || fail "the message does not name the installed templates: $(cat err.txt)"
