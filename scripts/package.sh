#!/usr/bin/env bash
# Builds the Debian package of Quillday97 as Debian builds it, from debian/: dpkg-buildpackage in a
# copy of the source in build/package/, with Debian's hardened flags and the fast tests. The package
# lands in build/, and apt-get installs it with what it needs.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# What debian/control's Build-Depends name, and the tools of every Debian build (build-essential,
# dpkg-buildpackage in dpkg-dev, debhelper).
need_packages "${build_packages[@]}" build-essential dpkg-dev debhelper libgtest-dev qt6-base-private-dev dbus-daemon
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
source_copy="$build/package/quillday97-$version"
rm -rf "$build/package" "$build"/quillday97_*.deb
mkdir -p "$source_copy"
# The work tree as it is, without its build folders and history.
tar -C "$top" --exclude=./.git --exclude=./build --exclude="./${build#"$top"/}" -c . | tar -C "$source_copy" -x
step package "Building the Debian package with its tests ($jobs jobs at once)" \
    sh -c 'cd "$1" && dpkg-buildpackage -us -uc -b -j"$2"' dpkg-buildpackage "$source_copy" "$jobs"
mv "$build"/package/quillday97_"$version"_*.deb "$build"/
deb=$(ls "$build"/quillday97_"$version"_*.deb)
[ "$(id -u)" -eq 0 ] && as_root="" || as_root="sudo "
echo "Built $deb"
echo "Install it with what it needs: ${as_root}apt-get install $deb"
