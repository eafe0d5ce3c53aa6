#!/usr/bin/env bash
# Builds Quillday97 with its tests and runs them all.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The validators of the installed tree and the package (lintian, man, cpack's dpkg-shlibdeps) and
# the private session buses of the single-copy tests.
need_packages "${build_packages[@]}" desktop-file-utils appstream lintian man-db dpkg-dev dbus-daemon
configure_and_build
# The desktops of the window placement tests: openbox on Xvfb, and headless weston, where the
# accessibility bus gives the commands and a screenshot shows the window.
need_packages python3 xvfb openbox x11-utils xdotool weston qt6-wayland dbus-daemon at-spi2-core python3-gi \
    gir1.2-atspi-2.0 python3-pil
# What a screen reader hears there: the accessibility events through pyatspi, and Orca itself, whose
# speech-dispatcher speaks through espeak-ng to ALSA's null device.
need_packages python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
