#!/usr/bin/env bash
# Builds Quillday97 with its tests and runs them all.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# Every package the tests need, in one list, installed before anything is built:
# - GoogleTest, and Qt's private headers, through which the session-end test stands in for the
#   desktop's session manager;
# - the validators of the installed tree and the package (lintian, man, file, gio of
#   libglib2.0-bin, appstream), and the package command on fresh clones (git, Debian's build tools);
# - the private session buses of the single-copy tests;
# - the saves on a shared computer: other accounts, access lists, extended attributes, and small
#   disks of each file system;
# - the desktops of the window placement tests: openbox, and GNOME's, KDE's and Xfce's window
#   managers, on Xvfb, and headless weston, where the accessibility bus gives the commands and a
#   screenshot shows the window; the themes and platform themes the window meets there, and
#   ImageMagick's import for the screenshots; Xfce's session manager for the log-out test;
# - the translations and the languages they are tried in;
# - what a screen reader hears: the accessibility events through pyatspi, and Orca itself, whose
#   speech-dispatcher speaks through espeak-ng to ALSA's null device.
need_packages "${build_packages[@]}" libgtest-dev qt6-base-private-dev \
    desktop-file-utils libglib2.0-bin appstream lintian man-db dpkg-dev file git build-essential debhelper devscripts \
    dbus-daemon \
    passwd acl attr btrfs-progs xfsprogs e2fsprogs util-linux mount \
    python3 xvfb openbox mutter kwin-x11 kwin-style-breeze xfwm4 xfce4-session x11-utils xdotool wmctrl weston \
    qt6-wayland at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pil qt6ct qt6-gtk-platformtheme adwaita-qt6 \
    gnome-themes-extra imagemagick \
    qt6-l10n-tools qt6-translations-l10n locales \
    python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng
# The tests and benchmarks are named: a build folder that run.sh or package.sh configured has them
# off. A warning fails the build here, where every target is built.
configure_and_build -DQUILLDAY_BUILD_TESTS=ON -DQUILLDAY_BUILD_BENCH=ON -DQUILLDAY_WERROR=ON
echo "Running the tests (all they print is in $build/logs/tests.log)"
cd "$build"
# Every program a test starts carries this mark in its environment, so whatever still runs with it
# after the tests is something a test left behind; the same goes for a mount or a socket left in
# the run's own temporary folder (open to every user, as /tmp is).
run_mark="QUILLDAY_TEST_RUN=$$.$(date +%s%N)"
run_tmp=$(mktemp -d /tmp/quillday-tests.XXXXXX)
chmod 1777 "$run_tmp"
status=0
env "$run_mark" TMPDIR="$run_tmp" QT_QPA_PLATFORM=offscreen \
    ctest --verbose --no-tests=error -j "$jobs" >logs/tests.log 2>&1 || status=$?
# A test that passes is a line in the log; what is left is for the user: each test that failed with
# all it printed, each one that was skipped with the reason it gave, and the summary. In the log
# each line a test prints starts with its number.
awk '
    NR == FNR {
        if (match($0, /^[0-9]+: /)) {
            n = substr($0, 1, RLENGTH - 2)
            text = substr($0, RLENGTH + 1)
            output[n] = output[n] text "\n"
            if (!(n in reason) && (after_skip[n] || text ~ /^(SKIPPED|skipped): /)) {
                reason[n] = text
                sub(/^(SKIPPED|skipped): /, "", reason[n])
            }
            after_skip[n] = text ~ /: Skipped$/
        }
        next
    }
    /^[0-9]+: / { next }
    match($0, /Test +#[0-9]+: /) {
        n = substr($0, RSTART, RLENGTH)
        gsub(/[^0-9]/, "", n)
        if ($0 ~ /\*\*\*Skipped/)
            print $0 "  (" reason[n] ")"
        else if ($0 !~ / Passed +[0-9.]+ sec$/)
            printf "%s\n%s", $0, output[n]
        next
    }
    /% tests passed, / { summary = 1 }
    summary
' logs/tests.log logs/tests.log
# Nothing a test started may outlive the run: no program, no session bus, no mount.
left=$(env -u QUILLDAY_TEST_RUN grep -lzx "$run_mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true)
if [ -n "$left" ]; then
    echo "Left running by the tests:"
    ps -o pid=,args= -p "$(echo $left | tr ' ' ,)" || true
    status=1
fi
mounts=$(awk -v folder="$run_tmp/" 'index($5, folder) == 1 { print "  " $5 }' /proc/self/mountinfo)
sockets=$(find "$run_tmp" -xdev -type s -printf '  %p\n')
if [ -n "$mounts$sockets" ]; then
    printf 'Left behind by the tests:\n%s%s\n' "${mounts:+$mounts$'\n'}" "$sockets"
    status=1
else
    rm -rf "$run_tmp"
fi
exit "$status"
