#!/usr/bin/env bash
# cpack's .deb: its package fields, the files it holds, and the game unpacked from it played
# headless from there.
# Usage: deb_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
. "$(dirname "$0")/lib.sh"

(cd "$scratch" && "${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1) ||
    fail "cpack: $(tail -20 "$scratch/cpack.log")"
deb=$(ls "$scratch"/pkg/*.deb)
[ -f "$deb" ] || fail "cpack made no .deb"

version=$("$build/velmorin" --version | awk '{print $2}')
[ "$(dpkg-deb -f "$deb" Package)" = velmorin ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), game $version"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2 libsdl2-ttf libsdl2-mixer libpng16 libsqlite3 fonts-dejavu-core; do
    case "$depends" in *"$dep"*) ;; *) fail "Depends lacks $dep: $depends" ;; esac
done
echo "ok: fields ($depends)"

dpkg-deb -c "$deb" >"$scratch/contents"
app=org.velmorin.Velmorin
for f in usr/bin/velmorin usr/share/velmorin/levels/transport.json usr/share/velmorin/ads.json usr/share/velmorin/models/police_car.json \
         usr/share/applications/$app.desktop usr/share/icons/hicolor/scalable/apps/$app.svg \
         usr/share/metainfo/$app.metainfo.xml usr/share/doc/velmorin/README.md; do
    grep -q " \./$f\$" "$scratch/contents" || fail "the package has no /$f"
done
echo "ok: contents"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
play_first_scenes "$root/usr/bin/velmorin" "$root/usr/share/velmorin"
