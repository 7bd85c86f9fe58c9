#!/usr/bin/env bash
# Builds the .deb and .tar.gz with CPack and checks that each lays down, below share/, the very
# files and folders that packaging/install.sh lays down in the user's data folder, that the .deb
# declares what the station needs, and that its menu entry starts the packaged KLB.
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

# Paths below the packages' share/ folder, folders with a trailing slash.
below_share() { sed -n 's|^\(\./\)\{0,1\}\([^/]*/\)\{0,1\}usr/share/\(.\)|\3|p' | LC_ALL=C sort; }
deb_list=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | below_share)
tar_list=$(tar -tzf "$tarball" | below_share)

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
for package in libqt6core6 libqt6widgets6 fonts-liberation2 shared-mime-info desktop-file-utils adduser; do
    check "the .deb depends on $package" grep -q "\b$package\b" <<<"$depends"
done
check "the .deb's maintainer scripts are sound shell" \
    sh -n <(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./postinst)

mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
entry=$work/unpacked/usr/share/applications/klb.desktop
check "the packaged menu entry is valid" desktop-file-validate "$entry"
check_equal "the packaged menu entry starts the packaged KLB with the file" \
    "/usr/share/KLB/KLB"$'\n'"/tmp/a.klb" "$(python3 "$here/desktop_exec.py" "$entry" /tmp/a.klb)"
check "and that KLB is in the package" test -x "$work/unpacked/usr/share/KLB/KLB"

finish
