#!/usr/bin/env bash
# Builds Quillday97 with its tests and runs them all.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The validators of the installed tree and the package (lintian, man, cpack's dpkg-shlibdeps) and
# the private session buses of the single-copy tests.
need_packages "${build_packages[@]}" desktop-file-utils appstream lintian man-db dpkg-dev dbus-daemon
configure_and_build
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
