#!/usr/bin/env bash
# The README's set-up commands as a newcomer meets them. A user who may not install packages is
# told in one line which packages are missing and what an administrator runs, and nothing is
# attempted; a build folder that root made is named as such. The package command, on two fresh
# clones of this checkout in different folders, time zones, languages and umasks, says each of its
# steps in a line and builds the same package byte for byte, which check-install.sh then checks.
# Usage: check-scripts.sh SOURCE_DIR.
set -euo pipefail
top=$(cd "$1" && pwd)
scratch=$(mktemp -d)
first="" second=""
trap 'for build in $first $second; do kill "$build" 2>/dev/null || true; wait "$build" 2>/dev/null || true; done
      rm -rf "$scratch"' EXIT
failed=0

fail() {
    echo "FAIL: $*"
    failed=1
}

# As nobody, who is neither root nor allowed sudo (and without a terminal for sudo to ask on).
if [ "$(id -u)" -eq 0 ]; then
    # A copy of the scripts that nobody may read: the checkout may lie in a folder of root's own.
    mkdir "$scratch/readable" "$scratch/own-build" "$scratch/root-build"
    cp -r "$top/scripts" "$scratch/readable/"
    chmod -R a+rX "$scratch"
    chown nobody "$scratch/own-build"
    as_nobody() {
        runuser -u nobody -- env -i PATH=/usr/bin:/bin HOME=/ "$@" </dev/null
    }
    status=0
    as_nobody QUILLDAY_BUILD_DIR="$scratch/own-build" bash -c \
        "source '$scratch/readable/scripts/common.sh'; need_packages cmake quillday97-no-such-package quillday97-no-such-tool; echo went on" \
        >"$scratch/out" 2>&1 || status=$?
    expected="The Debian packages quillday97-no-such-package quillday97-no-such-tool are missing: ask an administrator to run 'apt-get install quillday97-no-such-package quillday97-no-such-tool', or run this as a user allowed to use sudo."
    [ "$status" = 1 ] || fail "need_packages as nobody exits $status, expected 1"
    [ "$(tail -n 1 "$scratch/out")" = "$expected" ] || fail "need_packages as nobody says: $(cat "$scratch/out")"
    grep -q "went on" "$scratch/out" && fail "need_packages as nobody went on"
    # A build folder of root's, with the log of a run that went well: the message names the folder
    # and its owner, and shows no old log.
    mkdir "$scratch/root-build/logs"
    echo "-- Configuring done" >"$scratch/root-build/logs/configure.log"
    status=0
    as_nobody QUILLDAY_BUILD_DIR="$scratch/root-build" bash "$scratch/readable/scripts/run.sh" >"$scratch/out" 2>&1 ||
        status=$?
    expected="The build folder $scratch/root-build cannot be written as nobody: $scratch/root-build belongs to root. Remove it as that user (rm -rf '$scratch/root-build') or choose another folder with QUILLDAY_BUILD_DIR=..., then run this again."
    [ "$status" = 1 ] || fail "run.sh in a build folder of root's exits $status, expected 1"
    [ "$(cat "$scratch/out")" = "$expected" ] || fail "run.sh in a build folder of root's says: $(cat "$scratch/out")"
else
    echo "skipped: the checks as a user without root or sudo run as root, who can become nobody"
fi

if ! command -v git >/dev/null || ! git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
    echo "SKIPPED: the package command is tried on fresh clones of a git checkout (Debian package git)"
    [ "$failed" = 0 ] && exit 77
    exit 1
fi
# Two clones built at once in different surroundings: the package must not depend on them.
git clone --quiet "$top" "$scratch/clone"
mkdir -p "$scratch/elsewhere/deeper"
git clone --quiet "$top" "$scratch/elsewhere/deeper/quillday"
half=$(( ($(nproc) + 1) / 2 ))
# Each build is started by exec, so that $! is the build itself, which the exit trap ends should
# this script end first.
(umask 022 && TZ=UTC LC_ALL=C.UTF-8 QUILLDAY_JOBS=$half exec bash "$scratch/clone/scripts/package.sh") \
    >"$scratch/package.out" 2>&1 &
first=$!
# A language other than C where the machine has one. The second build leaves out the package's
# tests: the first runs them, and two runs at once would switch the kernel's link protection under
# each other's cases.
language=$(locale -a | grep -m 1 -ixE 'es_ES\.utf-?8|[a-z][a-z]_[A-Z][A-Z]\.utf-?8' || echo C)
(umask 077 && TZ=Pacific/Kiritimati LANG=$language LC_ALL=$language QUILLDAY_JOBS=$half \
    DEB_BUILD_OPTIONS=nocheck exec bash "$scratch/elsewhere/deeper/quillday/scripts/package.sh") \
    >"$scratch/package-2.out" 2>&1 &
second=$!
first_status=0 second_status=0
wait "$first" || first_status=$?
wait "$second" || second_status=$?
first="" second=""
if [ "$first_status" != 0 ]; then
    cat "$scratch/package.out"
    fail "scripts/package.sh failed on a fresh clone"
fi
if [ "$second_status" != 0 ]; then
    cat "$scratch/package-2.out"
    fail "scripts/package.sh failed on a fresh clone in another time zone, language and umask"
fi
version=$(sed -n '1s/^quillday97 (\([^)]*\)).*/\1/p' "$top/debian/changelog")
name=quillday97_${version}_$(dpkg --print-architecture).deb
deb=$scratch/clone/build/$name
[ -s "$deb" ] || fail "scripts/package.sh made no $deb"
# Installing, building the package and the two closing lines.
lines=$(grep -vcE '^(Installing the Debian packages |Building the Debian package with its tests \(|Built |Install it with what it needs: )' \
    "$scratch/package.out" || true)
[ "$lines" = 0 ] || fail "scripts/package.sh prints more than its steps: $(cat "$scratch/package.out")"
grep -qx "Install it with what it needs: .*apt-get install $deb" "$scratch/package.out" ||
    fail "scripts/package.sh does not say how to install $deb"
if [ -s "$deb" ]; then
    cmp "$deb" "$scratch/elsewhere/deeper/quillday/build/$name" ||
        fail "two builds of one commit give different packages: $(sha256sum "$deb" "$scratch/elsewhere/deeper/quillday/build/$name")"
    [ "$(dpkg-deb -f "$deb" Package)" = quillday97 ] || fail "the package is not named quillday97"
    package_status=0
    sh "$top/tests/install/check-install.sh" --package "$deb" || package_status=$?
    [ "$package_status" = 0 ] || [ "$package_status" = 77 ] || fail "the package is incomplete or invalid"
fi

[ "$failed" = 0 ] && echo "The set-up commands say what they need and build the same package from two fresh clones."
exit "$failed"
