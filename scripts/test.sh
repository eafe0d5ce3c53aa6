#!/usr/bin/env bash
# Builds Quillday97 with its tests and runs them all.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# GoogleTest; the validators of the installed tree and the package (lintian, man, cpack's
# dpkg-shlibdeps and file); GLib's reader of desktop entries (gio); the private session buses of the
# single-copy tests; Qt's private headers, through which the session-end test stands in for the desktop's
# session manager.
need_packages "${build_packages[@]}" libgtest-dev qt6-base-private-dev desktop-file-utils libglib2.0-bin appstream lintian man-db dpkg-dev \
    file dbus-daemon git
# Qt's own translations, whose Spanish dialogs the language test checks.
need_packages qt6-translations-l10n
# The tests of saves on a shared computer: other accounts, access lists and extended attributes;
# filesystems of their own on loop images (ext2, ext4, xfs, btrfs), filled to the byte.
need_packages passwd acl attr e2fsprogs xfsprogs btrfs-progs util-linux mount
# The tests and benchmarks are named: a build folder that run.sh or package.sh configured has them off.
configure_and_build -DQUILLDAY_BUILD_TESTS=ON -DQUILLDAY_BUILD_BENCH=ON
# The desktops of the window placement tests: openbox, and GNOME's, KDE's (with its own frames) and
# Xfce's window managers, on Xvfb, and headless weston and mutter, where the accessibility bus gives
# the commands and a screenshot shows the window; Xfce's session manager for the log-out test.
need_packages python3 xvfb openbox mutter kwin-x11 kwin-style-breeze xfwm4 xfce4-session x11-utils xdotool wmctrl \
    weston qt6-wayland dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pil
# What a screen reader hears there: the accessibility events through pyatspi, and Orca itself, whose
# speech-dispatcher speaks through espeak-ng to ALSA's null device.
need_packages python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng
# The dark desktop themes the windows are read under: qt6ct's, and Qt's GTK theme with Adwaita-dark;
# the screenshots are taken with ImageMagick's import.
need_packages qt6ct qt6-gtk-platformtheme gnome-themes-extra imagemagick
echo "Running the tests (all they print is in $build/logs/tests.log)"
cd "$build"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$jobs" >logs/tests.log 2>&1 || status=$?
# A test that passes is a name in the log; what is left is for the user: the output of each test
# that failed, the tests that were skipped and the summary.
grep -vE '^Test project |^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$|^$' logs/tests.log || true
exit "$status"
