#!/usr/bin/env bash
# Builds Quillday97 with its tests and runs them all.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
need_packages "${build_packages[@]}" desktop-file-utils appstream
configure_and_build
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
