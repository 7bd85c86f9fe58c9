#!/usr/bin/env bash
# Pictures of the main window's four tabs, and of the print tab set to PDF output, for
# docs/screenshots/, taken under Xvfb.
#   bash tools/screenshots.sh
# The window runs on a temporary copy of the staged program folder, so the settings it writes at
# start never land in the build tree. No network is needed: the start-up downloads are not run by
# the picture tool.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KLB_BUILD_DIR:-$root/build}
output=$root/docs/screenshots

[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target KLB klb_screenshots

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$build/stage" "$work/programa"
mkdir -p "$work/chave" "$output"

KLB_KEY_FOLDER="$work/chave" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
    xvfb-run -a -s "-screen 0 1600x1200x24" \
    "$build/tools/screenshots/klb_screenshots" "$work/programa/" "$output"
