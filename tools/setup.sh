#!/usr/bin/env bash
# Sets up a development machine, builds the station and then either starts it or runs the tests.
#   bash tools/setup.sh run    build the station alone and start it (build/stage/KLB)
#   bash tools/setup.sh test   build and run every test through CTest
#   bash tools/setup.sh build  only install what is missing and build
set -euo pipefail
mode=${1:-build}
shift || true
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KLB_BUILD_DIR:-$root/build}

# qt6-base-dev-tools brings uic, which compiles the windows' forms. The CUPS packages give the
# station its spooler library and the tests their own scheduler with a label and a PDF queue.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libzxing-dev
          libgtest-dev libgmock-dev libbenchmark-dev poppler-utils fonts-liberation2 fonts-dejavu-core xvfb
          xauth python3 xdg-utils shared-mime-info desktop-file-utils
          libfile-mimeinfo-perl dpkg-dev libsodium-dev libcurl4-openssl-dev
          qt6-translations-l10n lintian appstream man-db
          cups cups-daemon cups-client cups-filters cups-ppdc libcups2-dev)
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$package")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Starting the station needs the station alone (KLB brings its staged program folder along);
# the tests and benchmarks are built for the other modes.
if [ "$mode" = run ]; then
    cmake --build "$build" -j "$(nproc)" --target KLB
else
    cmake --build "$build" -j "$(nproc)"
fi

case "$mode" in
run) exec "$build/stage/KLB" "$@" ;;
test) cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@" ;;
build) ;;
*) echo "usage: $0 run|test|build" >&2; exit 2 ;;
esac
