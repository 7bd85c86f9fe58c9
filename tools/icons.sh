#!/usr/bin/env bash
# Renders the station's icon (packaging/klb.svg) into the PNG sizes that desktops look up in the
# hicolor theme and that the window and tray icon are built from (packaging/icons/klb-<size>.png).
# The PNGs are committed with the SVG, so a build needs no SVG renderer; run this after changing
# the SVG. Needs rsvg-convert (Debian package librsvg2-bin).
#   bash tools/icons.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$root/packaging/klb.svg" -o "$root/packaging/icons/klb-$size.png"
done
