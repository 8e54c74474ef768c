#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the layout, the desktop entry and AppStream file through
# their validators, the installed game played headless with its data found in the prefix, and the
# same game with its data folder gone: one error naming every place looked in, and it still plays.
# Usage: installed_game.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source_dir=$2
. "$(dirname "$0")/lib.sh"

prefix=$scratch/prefix
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || fail "cmake --install: $(cat "$scratch/install.log")"
app=org.velmorin.Velmorin
for f in bin/velmorin share/velmorin/levels/transport.json share/velmorin/ads.json share/velmorin/models/police_car.json \
         share/applications/$app.desktop share/icons/hicolor/scalable/apps/$app.svg \
         share/metainfo/$app.metainfo.xml share/doc/velmorin/README.md; do
    [ -f "$prefix/$f" ] || fail "the install has no $f"
done
echo "ok: layout"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (tools/dev.sh installs desktop-file-utils)"
command -v appstreamcli >/dev/null || fail "appstreamcli is missing (tools/dev.sh installs appstream)"
# Not even a hint: desktop-file-validate passes hints (such as a missing main category) with success.
desktop-file-validate "$prefix/share/applications/$app.desktop" >"$scratch/desktop.log" 2>&1 && [ ! -s "$scratch/desktop.log" ] ||
    fail "the desktop entry does not validate cleanly: $(cat "$scratch/desktop.log")"
appstreamcli validate --no-net --strict "$prefix/share/metainfo/$app.metainfo.xml" >"$scratch/appstream.log" 2>&1 ||
    fail "the AppStream file does not validate: $(cat "$scratch/appstream.log")"
echo "ok: validators"

# The entry starts the installed command with the installed icon, and the AppStream file's newest
# release is the version the game reports.
grep -qx "Exec=velmorin" "$prefix/share/applications/$app.desktop" || fail "the desktop entry does not run velmorin"
grep -qx "Icon=$app" "$prefix/share/applications/$app.desktop" || fail "the desktop entry names another icon"
version=$("$prefix/bin/velmorin" --version | awk '{print $2}')
first_release=$(grep -o '<release version="[^"]*"' "$prefix/share/metainfo/$app.metainfo.xml" | head -1 | cut -d'"' -f2)
[ "$version" = "$first_release" ] || fail "the game is version $version but the AppStream file's newest release is $first_release"
echo "ok: desktop entry and release $version"

play_first_scenes "$prefix/bin/velmorin" "$prefix/share/velmorin"

# Without a data folder: one error that names every place, none of them in the source tree, and the
# game still plays on its built-in levels. The saves go where the data was (as they do for a game
# installed to ~/.local), which does not make that folder a data folder.
rm -rf "$prefix/share/velmorin"
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
if [ -d "$configured/share/velmorin/levels" ]; then
    # That copy is rightly found next; the rest of this test would only see it.
    echo "not checked: a game without data (this machine has the game installed in $configured)"
    exit 0
fi
user=$prefix/share/velmorin
(cd / && "${player_env[@]}" "$prefix/bin/velmorin" --headless --data-dir "$user" --scene PoliceCarTransportGameplay \
    --frames 600 >"$scratch/no-data.out" 2>&1) || fail "without data the game exited with $?"
log=$user/velmorin.log
errors=$(grep '^error' "$log" || true)
[ "$(printf '%s\n' "$errors" | grep -c .)" = 1 ] || fail "without data, not exactly one error line: $errors"
for place in "$prefix/bin/data" "$prefix/share/velmorin" "$scratch/xdg/velmorin"; do
    case "$errors" in *"$place"*) ;; *) fail "the error does not name $place: $errors" ;; esac
done
case "$errors" in *"$source_dir"*) fail "the installed game looked in the source tree: $errors" ;; esac
grep -q '^velmorin stopped after 600 frames' "$log" || fail "without data the game did not play on"
echo "ok: no data folder: $errors"

# The same folder found through XDG_DATA_DIRS when it is not in the prefix.
mkdir -p "$scratch/xdg/velmorin"
cp -R "$source_dir/data/." "$scratch/xdg/velmorin/"
run_installed "$prefix/bin/velmorin" "$scratch/xdg/velmorin" xdg PoliceCarTransportGameplay \
    --scene PoliceCarTransportGameplay --frames 600
