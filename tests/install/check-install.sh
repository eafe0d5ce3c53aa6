#!/bin/sh
# Checks what a desktop needs of an installed tree: the programs and their manual pages, the
# bundled verse files and a new user's first start, the licence and changelog, the launcher and its
# log-on twin, the icons and the AppStream file, and that the desktop's own validators accept them.
# Usage: check-install.sh BUILD_DIR installs the build into a scratch prefix and checks that;
# check-install.sh --package DEB unpacks the Debian package and checks it, and lintian checks the
# package itself. Exit 77 (skipped) when a validator is not installed.
set -eu
scratch=$(mktemp -d)
window=
# The window started below is ended by its own id even when a check fails on the way.
trap '[ -z "$window" ] || kill "$window" 2>/dev/null || true; rm -rf "$scratch"' EXIT
id=org.quillday.quillday97
failed=0

fail() {
    echo "FAIL: $*"
    failed=1
}

missing=""
for tool in desktop-file-validate appstreamcli lintian man dpkg-deb hardening-check; do
    command -v "$tool" >/dev/null || missing="$missing $tool"
done

# The programs run from an installed tree as a user runs them, with a scratch home: no display,
# no session bus, and nothing may appear in the home.
check_programs() {
    prefix=$1
    home=$scratch/home
    rm -rf "$home" && mkdir -p "$home"
    for program in quillday97 quillday97-verse; do
        version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$home" \
            XDG_CONFIG_HOME= XDG_DATA_HOME= "$prefix/bin/$program" --version | head -n 1)
        case $version in
        "$program 2."* | "$program (Quillday97) 2."*) ;;
        *) fail "$prefix/bin/$program --version says: $version" ;;
        esac
        env -u DISPLAY HOME="$home" "$prefix/bin/$program" --help | grep -q "^Usage: $program" ||
            fail "$prefix/bin/$program --help prints no usage"
    done
    [ -z "$(ls -A "$home")" ] || fail "--help or --version made files in the home: $(ls -A "$home")"
    # Each bundled file holds a verse for every day, leap day and year's end included.
    for name in "King James Version" "World English Bible" "Reina-Valera 1909"; do
        for key in 0101 0229 1231; do
            [ -n "$("$prefix/bin/quillday97-verse" "$prefix/share/quillday97/verses/$name.txt" "$key")" ] ||
                fail "the $name.txt in $prefix has no verse for $key"
        done
    done
    # A new user's tool shows the installed file the window would copy, in the user's language,
    # and makes nothing; the window's first start then copies the translations and that file.
    spanish="$prefix/share/quillday97/verses/Reina-Valera 1909.txt"
    # It ends in exec, so it runs in a subshell of its own; started with &, $! is then the
    # program itself, not a shell around it.
    as_new_user() {
        exec env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
            HOME="$home" XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_RUNTIME_DIR="$scratch" LANG=es_ES.UTF-8 "$@"
    }
    [ "$(as_new_user "$prefix/bin/quillday97-verse" 1225)" = "$("$prefix/bin/quillday97-verse" "$spanish" 1225)" ] ||
        fail "$prefix/bin/quillday97-verse does not show a new Spanish user the Reina-Valera"
    [ -z "$(ls -A "$home")" ] || fail "quillday97-verse made files in a new user's home: $(ls -A "$home")"
    as_new_user "$prefix/bin/quillday97-verse" --help | grep -q "^Uso: quillday97-verse" ||
        fail "$prefix/bin/quillday97-verse does not speak Spanish to a Spanish user"
    as_new_user QT_QPA_PLATFORM=offscreen "$prefix/bin/quillday97" >/dev/null 2>&1 &
    window=$!
    data=$home/.local/share/Quillday97
    for _ in $(seq 100); do
        [ -f "$data/World English Bible.txt" ] && break
        sleep 0.1
    done
    kill "$window" 2>/dev/null || true
    wait "$window" 2>/dev/null || true
    window=
    cmp -s "$data/Verse.txt" "$spanish" || fail "the first start in $prefix gives a Spanish user no Reina-Valera"
    for name in "King James Version" "World English Bible" "Reina-Valera 1909"; do
        cmp -s "$data/$name.txt" "$prefix/share/quillday97/verses/$name.txt" ||
            fail "the first start in $prefix does not copy $name.txt"
    done
}

# Every option that --help names has an entry of its own in the manual page of each language,
# which man renders without a warning (as lintian runs it).
# Usage: check_manual PREFIX PROGRAM FOLDER SECTION... (FOLDER: man1 or es/man1).
check_manual() {
    prefix=$1
    program=$2
    page=$prefix/share/man/$3/$program.1.gz
    shift 3
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $page: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
    for section in "$@"; do
        printf '%s\n' "$text" | grep -qx "$section" || fail "$page has no $section"
    done
    for option in $(env -u DISPLAY HOME="$scratch/home" "$prefix/bin/$program" --help |
        grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u); do
        printf '%s\n' "$text" | grep -qE "^ {7}(--?[a-z-]+, )*$option(, | +[A-Z]|$)" ||
            fail "$page does not document $option, which --help names"
    done
}

check_tree() {
    prefix=$1
    for file in \
        bin/quillday97 \
        bin/quillday97-verse \
        share/man/man1/quillday97.1.gz \
        share/man/man1/quillday97-verse.1.gz \
        share/man/es/man1/quillday97.1.gz \
        share/man/es/man1/quillday97-verse.1.gz \
        "share/quillday97/verses/King James Version.txt" \
        "share/quillday97/verses/World English Bible.txt" \
        "share/quillday97/verses/Reina-Valera 1909.txt" \
        share/quillday97/translations/quillday97_es.qm \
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
        [ -s "$prefix/$file" ] || fail "$file is not in $prefix"
    done
    for program in quillday97 quillday97-verse; do
        [ -x "$prefix/bin/$program" ] || fail "bin/$program in $prefix is not executable"
        # A library search path would let a library dropped in some folder load into the
        # programs; an empty entry in it means the current folder.
        if readelf -d "$prefix/bin/$program" | grep -E 'R(UN)?PATH'; then
            fail "$prefix/bin/$program has a library search path"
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
    # A Spanish desktop names and describes the program in Spanish, in its menu, at log-on and in
    # the software centre: each English text has its Spanish one.
    for key in Name GenericName Comment Keywords; do
        grep -q "^$key\[es\]=." "$launcher" || fail "the launcher has no $key[es]"
    done
    metainfo=$prefix/share/metainfo/$id.metainfo.xml
    for element in summary p li; do
        [ "$(grep -c "<$element>" "$metainfo")" = "$(grep -c "<$element xml:lang=\"es\">" "$metainfo")" ] ||
            fail "the AppStream file's <$element> texts are not all in Spanish as well"
    done

    check_programs "$prefix"
    [ -n "$missing" ] && return 0
    for program in quillday97 quillday97-verse; do
        check_manual "$prefix" $program man1 NAME SYNOPSIS DESCRIPTION
        check_manual "$prefix" $program es/man1 NOMBRE SINOPSIS DESCRIPCIÓN
    done
    # desktop-file-validate passes files it only gives hints on, such as a missing main category.
    for desktop in "$launcher" "$autostart"; do
        if ! hints=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$hints" ]; then
            echo "$hints"
            fail "desktop-file-validate objects to $desktop"
        fi
    done
    appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
        fail "appstreamcli rejects the metainfo in $prefix"
}

skip_if_missing() {
    [ -n "$missing" ] || return 0
    echo "SKIPPED: missing$missing (Debian packages desktop-file-utils, appstream, lintian, man-db, dpkg, devscripts)"
    [ "$failed" = 0 ] && exit 77
    exit 1
}

if [ "$1" != --package ]; then
    build=$(cd "$1" && pwd)
    for program in "$build/ui/quillday97" "$build/tools/quillday97-verse"; do
        if readelf -d "$program" | grep -E 'R(UN)?PATH'; then
            fail "$program has a library search path"
        fi
    done
    cmake --install "$build" --prefix "$scratch/install" >/dev/null
    check_tree "$scratch/install"
    skip_if_missing
    [ "$failed" = 0 ] && echo "The installed tree is complete and valid."
    exit "$failed"
fi

# The package, unpacked: the same tree under /usr.
deb=$2
skip_if_missing
dpkg-deb -x "$deb" "$scratch/unpacked"
check_tree "$scratch/unpacked/usr"
# lintian at its most thorough finds nothing: what is left has an override that says why.
lintian_out=$(lintian --pedantic --display-info "$deb" 2>&1 | grep -v '^running with root privileges' || true)
if [ -n "$lintian_out" ]; then
    echo "$lintian_out"
    fail "lintian finds something in the package"
fi
# Debian's hardened build flags reached both programs (--nocfprotection: Debian 12's C library
# carries no control-flow marks, so no program linked there has them).
for program in quillday97 quillday97-verse; do
    hardening-check --nocfprotection -q "$scratch/unpacked/usr/bin/$program" ||
        fail "hardening-check finds $program unhardened"
done
# Qt's Wayland platform and its translations are plugins and files it loads at run time, which no
# library dependency brings.
[ "$(dpkg-deb -f "$deb" Recommends)" = "qt6-translations-l10n, qt6-wayland" ] ||
    fail "the package does not recommend qt6-translations-l10n and qt6-wayland"

[ "$failed" = 0 ] && echo "The package is complete and valid."
exit "$failed"
