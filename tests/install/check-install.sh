#!/bin/sh
# Installs the build into a scratch prefix and checks what a desktop needs of it: the programs, the
# sample verse file, the licence and changelog, the launcher and its log-on twin, the icons and the
# AppStream file, and that the desktop's own validators accept them.
# Usage: check-install.sh BUILD_DIR. Exit 77 (skipped) when the validators are not installed.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
id=org.quillday.quillday97
failed=0

fail() {
    echo "FAIL: $*"
    failed=1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in \
    bin/quillday97 \
    bin/quillday97-verse \
    share/quillday97/Verse.txt \
    share/doc/quillday97/copyright \
    share/doc/quillday97/changelog.gz \
    share/applications/$id.desktop \
    share/quillday97/autostart/$id.desktop \
    share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg \
    share/icons/hicolor/16x16/apps/$id.png \
    share/icons/hicolor/32x32/apps/$id.png \
    share/icons/hicolor/48x48/apps/$id.png \
    share/icons/hicolor/64x64/apps/$id.png \
    share/icons/hicolor/128x128/apps/$id.png \
    share/icons/hicolor/256x256/apps/$id.png
do
    [ -s "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/quillday97" ] || fail "bin/quillday97 is not executable"

# A library search path would let a library dropped in some folder load into the programs; an
# empty entry in it means the current folder.
for program in "$prefix/bin/quillday97" "$prefix/bin/quillday97-verse" "$build/ui/quillday97" \
    "$build/tools/quillday97-verse"; do
    if readelf -d "$program" | grep -E 'R(UN)?PATH'; then
        fail "$program has a library search path"
    fi
done

launcher=$prefix/share/applications/$id.desktop
autostart=$prefix/share/quillday97/autostart/$id.desktop
grep -qx "Exec=quillday97" "$launcher" || fail "the launcher does not start quillday97"
grep -qx "Icon=$id" "$launcher" || fail "the launcher does not name the icon $id"
grep -qx "X-GNOME-Autostart-enabled=true" "$autostart" || fail "the log-on file is not switched on"
[ "$(grep -v '^X-GNOME-Autostart-enabled=' "$autostart")" = "$(cat "$launcher")" ] ||
    fail "the log-on file differs from the launcher"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream file does not launch $id.desktop"

# The sample holds a verse for every day, leap day and year's end included.
for key in 0101 0229 1231; do
    [ -n "$("$prefix/bin/quillday97-verse" "$prefix/share/quillday97/Verse.txt" "$key")" ] ||
        fail "the installed Verse.txt has no verse for $key"
done

if ! command -v desktop-file-validate >/dev/null || ! command -v appstreamcli >/dev/null; then
    echo "SKIPPED: the validators are missing (Debian packages desktop-file-utils and appstream)"
    [ "$failed" = 0 ] && exit 77
    exit 1
fi
# desktop-file-validate passes files it only gives hints on, such as a missing main category.
for desktop in "$launcher" "$autostart"; do
    if ! hints=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$hints" ]; then
        echo "$hints"
        fail "desktop-file-validate objects to $desktop"
    fi
done
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli rejects the metainfo"

[ "$failed" = 0 ] && echo "The installed tree is complete and valid."
exit "$failed"
