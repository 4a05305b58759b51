#!/bin/sh
# Builds the Debian package of the desktop game with dpkg-deb: the -O2 build the suites run, for /usr, with
# Debian's hardening flags, installed through `cmake --install` into a staging tree, the shared
# library dependencies from dpkg-shlibdeps (plus fonts-dejavu-core for the faces it draws with),
# then checked: lintian must report no error, the metainfo and desktop entry must validate.
#
#   tools/deb/build-deb.sh BUILD_DIR JOBS        (the package is left in BUILD_DIR)
set -eu
build=${1:-build-deb}
jobs=${2:-4}
src=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$build"
build=$(cd "$build" && pwd)
umask 022

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# Debian keeps games in /usr/games; the data stays one folder up, in /usr/share/murkhollow.
cmake -S "$src" -B "$build/cmake" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DMURKHOLLOW_TESTS=OFF -DMURKHOLLOW_INSTALL_FONTS=OFF -DMURKHOLLOW_BUILT_IN_ASSETS=/usr/share/murkhollow/assets
cmake --build "$build/cmake" -j "$jobs"

stage="$build/stage"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build/cmake" --strip
doc="$stage/usr/share/doc/murkhollow"
# Debian keeps the licence in the copyright file, and compresses the changelog and the manual.
rm -f "$doc/LICENSE"
cp "$src/packaging/debian/copyright" "$doc/copyright"
gzip -9n -c "$src/packaging/debian/changelog" > "$doc/changelog.gz"
gzip -9n "$stage/usr/share/man/man6/murkhollow.6"

version=$(sed -n '1s/^murkhollow (\([^)]*\)).*/\1/p' "$src/packaging/debian/changelog")
arch=$(dpkg --print-architecture)
# dpkg-shlibdeps reads the package's name from a debian/control of its working folder.
work="$build/shlibdeps"
rm -rf "$work" && mkdir -p "$work/debian"
printf 'Source: murkhollow\n\nPackage: murkhollow\nArchitecture: any\n' > "$work/debian/control"
libs=$(cd "$work" && dpkg-shlibdeps -O "$stage/usr/games/murkhollow" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
size=$(du -sk --apparent-size "$stage" | cut -f1)
mkdir -p "$stage/DEBIAN"
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" \
    -e "s/@DEPENDS@/$libs, fonts-dejavu-core/" "$src/packaging/debian/control.in" > "$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"

deb="$build/murkhollow_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb"
appstreamcli validate --no-net "$stage/usr/share/metainfo/org.murkhollow.Murkhollow.metainfo.xml"
desktop-file-validate "$stage/usr/share/applications/org.murkhollow.Murkhollow.desktop"
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "built $deb"
