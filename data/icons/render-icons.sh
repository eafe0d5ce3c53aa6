#!/bin/sh
# Renders the PNG icons from the SVG one (needs rsvg-convert, Debian package librsvg2-bin).
# The PNGs are kept in the repository, so building never needs this.
set -eu
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" scalable/org.quillday.quillday97.svg \
        -o "${size}x${size}/org.quillday.quillday97.png"
done
