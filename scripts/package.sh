#!/usr/bin/env bash
# Builds the Debian package of Quillday97 in build/, which apt-get installs with what it needs.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# cpack's package generator reads the programs' library needs with dpkg-shlibdeps (dpkg-dev) and
# tells programs from other files with file.
need_packages "${build_packages[@]}" dpkg-dev file
configure_and_build -DQUILLDAY_BUILD_TESTS=OFF -DQUILLDAY_BUILD_BENCH=OFF
rm -f "$build"/quillday97_*.deb
step package "Packaging" sh -c 'cd "$1" && cpack -G DEB' cpack "$build"
deb=$(ls "$build"/quillday97_*.deb)
[ "$(id -u)" -eq 0 ] && as_root="" || as_root="sudo "
echo "Built $deb"
echo "Install it with what it needs: ${as_root}apt-get install $deb"
