#!/usr/bin/env bash
# Builds Quillday97 and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
need_packages "${build_packages[@]}"
configure_and_build -DQUILLDAY_BUILD_TESTS=OFF -DQUILLDAY_BUILD_BENCH=OFF
echo "Starting $build/ui/quillday97"
exec "$build/ui/quillday97"
