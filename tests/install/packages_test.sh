#!/usr/bin/env bash
# Builds the .deb and .tar.gz with CPack and checks that each lays down the very files and
# folders that packaging/install.sh lays down in the user's data folder (lib/klb/ there being the
# program folder KLB/), that the .deb follows Debian's layout and passes lintian, that it declares
# what the station needs, and that its menu entry, AppStream data and manual page are sound.
#   packages_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/install/testlib.sh
source "$here/testlib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/packages/*.deb)
tarball=$(ls "$work"/packages/*.tar.gz)

# A package's paths as install.sh places them below the data folder: lib/klb/ is the program
# folder KLB/, whose links relatorios and img stand for share/klb/'s folders, which install.sh
# puts into KLB/ itself; the rest of share/ is the data folder. Folders keep their trailing slash.
as_installed() {
    awk '{ sub(/^\.\//, ""); sub(/^[^\/]*\/usr\//, "usr/") }
         /^usr\/lib\/klb\/(relatorios|img)$/ { next }
         /^usr\/lib\/klb\// { print "KLB/" substr($0, 13); next }
         /^usr\/share\/klb\// { print "KLB/" substr($0, 15); next }
         /^usr\/share\/./ { print substr($0, 11) }' | LC_ALL=C sort -u
}
deb_list=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | as_installed)
tar_list=$(tar -tzf "$tarball" | as_installed)

use_home "$work/home"
bash "$source_dir/packaging/install.sh" --no-build --build-dir "$build_dir" >/dev/null
# What the install laid down, without the caches the file-type and menu tools generate from it
# and without the install's own record.
install_list=$(cd "$XDG_DATA_HOME" && find . -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \) |
    awk '!/^mime\/./ || /^mime\/packages\//' |
    grep -v -x -e 'applications/mimeinfo.cache' -e 'KLB/.install-manifest' | LC_ALL=C sort)

check_equal "the .deb installs what the install command lays down" "$install_list" "$deb_list"
check_equal "the .tar.gz holds what the install command lays down" "$install_list" "$tar_list"
bash "$source_dir/packaging/uninstall.sh" --purge >/dev/null

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6widgets6 fonts-liberation2 shared-mime-info desktop-file-utils \
    qt6-translations-l10n ca-certificates libcurl4; do
    check "the .deb depends on $package" grep -q "\b$package\b" <<<"$depends"
done
check_equal "the .deb needs no maintainer scripts: nothing is made below /usr at install" "" \
    "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'post|pre' || true)"
lintian --no-tag-display-limit --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
    { echo "FAIL lintian reports errors:"; cat "$work/lintian.log"; failures=$((failures + 1)); }

mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
usr=$work/unpacked/usr
check "the program is in /usr/lib/klb" test -x "$usr/lib/klb/KLB"
for assets in relatorios img; do
    check_equal "its $assets/ is a link to /usr/share/klb" "../../share/klb/$assets" \
        "$(readlink "$usr/lib/klb/$assets")"
done
check "the templates are in /usr/share/klb" test -f "$usr/share/klb/relatorios/Zebra.lrf"
check_equal "the command klb on PATH is a link to it" "../lib/klb/KLB" "$(readlink "$usr/bin/klb")"
check_equal "klb --version answers without a display" "Central de Impressão Tarvos (KLB) $(
    sed -n 's/^Version: //p' <(dpkg-deb -f "$deb"))" "$(env -u DISPLAY -u WAYLAND_DISPLAY \
    -u QT_QPA_PLATFORM "$usr/bin/klb" --version)"
entry=$usr/share/applications/klb.desktop
check "the packaged menu entry is valid" desktop-file-validate "$entry"
check_equal "the packaged menu entry starts klb with the file" \
    "klb"$'\n'"/tmp/a.klb" "$(python3 "$here/desktop_exec.py" "$entry" /tmp/a.klb)"
check "the menu entry names the window class the station sets" grep -qx 'StartupWMClass=klb' "$entry"
for size in 16 22 24 32 48 64 128 256; do
    check_equal "the ${size}x$size icon is a PNG of that size" "$size x $size" "$(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n"
print("%d x %d" % struct.unpack(">II", data[16:24]))' "$usr/share/icons/hicolor/${size}x$size/apps/klb.png")"
done
check "the AppStream data is valid" appstreamcli validate --no-net --pedantic \
    "$usr/share/metainfo/br.com.tarvos.klb.metainfo.xml"
check_equal "the AppStream data launches the menu entry" "klb.desktop" \
    "$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' \
        "$usr/share/metainfo/br.com.tarvos.klb.metainfo.xml")"
check "the AppStream data's release is the package's version" grep -q \
    "<release version=\"$(dpkg-deb -f "$deb" Version)\"" "$usr/share/metainfo/br.com.tarvos.klb.metainfo.xml"
check "the manual page has a name line" lexgrog "$usr/share/man/man1/klb.1.gz"

finish
