#!/usr/bin/env bash
# Installs the station for the current user:
#   - the program folder (KLB, relatorios/, img/) in ${XDG_DATA_HOME:-~/.local/share}/KLB, where
#     the station can write its ini/, TempDM/, TmpArqs/, Logs/ and ImpKlb.csv;
#   - the command ~/.local/bin/klb;
#   - the menu entry "Central de Impressão Tarvos" with its icons, AppStream data and manual page;
#   - the file type application/x-klb for *.klb files, opened by the station by default, so a
#     double click on a data file (or xdg-open) runs "KLB <file>" and prints it.
# The files come from the same install rules as the .deb and .tar.gz packages.
#
#   bash packaging/install.sh [--no-build] [--build-dir DIR]
#     --no-build       use the build tree as it is (default: bring it up to date first)
#     --build-dir DIR  the build tree (default: $KLB_BUILD_DIR, else build/ in the checkout)
# Installing again over an earlier install updates it and keeps the settings (ini/).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packaging/common.sh
source "$root/packaging/common.sh"

build=${KLB_BUILD_DIR:-$root/build}
build_first=1
while (($#)); do
    case $1 in
    --no-build) build_first=0 ;;
    --build-dir)
        [ $# -ge 2 ] || klb_fail "--build-dir needs a folder"
        build=$2
        shift
        ;;
    -h | --help)
        sed -n '2,14p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *) klb_fail "unknown option $1 (see --help)" ;;
    esac
    shift
done

require_tools() {
    local missing=() tool
    for tool in cmake xdg-mime update-mime-database update-desktop-database; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    ((${#missing[@]} == 0)) ||
        klb_fail "missing ${missing[*]}; run 'bash tools/setup.sh build' (it installs xdg-utils," \
            "shared-mime-info and desktop-file-utils) and try again"
}

# Refuses a folder that holds something else than an earlier install of ours: the uninstall
# clears the program folder, and it must never clear somebody else's files.
check_program_folder() {
    if [ -e "$klb_program_folder" ] && [ ! -f "$klb_manifest" ] &&
        [ -n "$(ls -A "$klb_program_folder" 2>/dev/null)" ]; then
        klb_fail "$klb_program_folder already exists and was not made by this installer;" \
            "move it away first"
    fi
}

# Lays the install rules' files into an empty folder, laid out below lib/klb/, bin/ and share/ as
# in the packages.
stage_files() {
    local stage=$1
    if ((build_first)); then
        KLB_BUILD_DIR=$build bash "$root/tools/setup.sh" build
    fi
    [ -f "$build/cmake_install.cmake" ] || klb_fail "no build tree in $build; run without --no-build"
    cmake --install "$build" --prefix "$stage" --component station --strip >/dev/null
    [ -x "$stage/lib/klb/KLB" ] || klb_fail "the build tree in $build has no KLB executable"
}

# Makes each missing folder up to $1, recording the ones this install created.
make_folders() {
    local folder=$1 missing=()
    while [ ! -d "$folder" ]; do
        missing=("$folder" "${missing[@]}")
        folder=$(dirname "$folder")
    done
    for folder in "${missing[@]}"; do
        mkdir "$folder"
        printf 'dir\t%s\n' "$folder" >>"$new_manifest"
    done
}

# Copies the files below $1 to the same places below $2, following links to folders (the
# packages' program folder links its templates and pictures from share/klb/); a folder named
# by $3, relative to $1, is left out.
copy_files() {
    local source=$1 target=$2 skipped=${3:-} relative
    while IFS= read -r -d '' relative; do
        relative=${relative#./}
        if [ -d "$source/$relative" ]; then
            make_folders "$target/$relative"
        else
            make_folders "$(dirname "$target/$relative")"
            # A new name renamed into place: a running station keeps its old executable, and
            # no file is ever left half written.
            cp -p "$source/$relative" "$target/$relative.klb-new"
            mv -f "$target/$relative.klb-new" "$target/$relative"
            printf 'file\t%s\n' "$target/$relative" >>"$new_manifest"
        fi
    done < <(cd "$source" && find -L . -mindepth 1 \( -path "./$skipped" -prune -o -print0 \) |
        LC_ALL=C sort -z)
}

# The command klb in ~/.local/bin names the installed KLB. A klb that is not ours stays.
link_command() {
    local link=$klb_bin_home/klb
    if { [ -e "$link" ] || [ -L "$link" ]; } &&
        ! grep -qxF "file"$'\t'"$link" "$klb_manifest" 2>/dev/null; then
        echo "note: $link belongs to something else and stays; start the station with $klb_program_folder/KLB" >&2
        return 0
    fi
    make_folders "$klb_bin_home"
    ln -sfn "$klb_program_folder/KLB" "$link.klb-new"
    mv -Tf "$link.klb-new" "$link"
    printf 'file\t%s\n' "$link" >>"$new_manifest"
}

# The packaged entry starts the klb on PATH; this one names the KLB just installed, since
# ~/.local/bin is not on every session's PATH.
point_desktop_entry() {
    local entry=$klb_data_home/applications/$klb_desktop_id exec tryexec
    exec=$(klb_exec_quote "$klb_program_folder/KLB")
    tryexec=$(klb_string_escape "$klb_program_folder/KLB")
    awk -v exec="$exec" -v tryexec="$tryexec" '
        /^Exec=/ { print "Exec=" exec " %f"; next }
        /^TryExec=/ { print "TryExec=" tryexec; next }
        { print }' "$entry" >"$entry.new"
    mv "$entry.new" "$entry"
}

register_file_type() {
    local list=$klb_settings_home/mimeapps.list kind=default
    update-mime-database "$klb_data_home/mime"
    update-desktop-database "$klb_data_home/applications"
    make_folders "$klb_settings_home"
    # A list this station's first install created stays on the record as ours.
    if [ ! -e "$list" ] || grep -qxF "default-created"$'\t'"$list" "$klb_manifest" 2>/dev/null; then
        kind=default-created
    fi
    XDG_CONFIG_HOME=$klb_settings_home xdg-mime default "$klb_desktop_id" "$klb_mime_type"
    printf '%s\t%s\n' "$kind" "$list" >>"$new_manifest"
}

# An update removes what the earlier install had and this one no longer brings; its folders
# stay on the record, so the uninstall still takes them away.
retire_earlier_install() {
    [ -f "$klb_manifest" ] || return 0
    local kind path
    while IFS=$'\t' read -r kind path; do
        case $kind in
        file) grep -qxF "file"$'\t'"$path" "$new_manifest" || rm -f "$path" ;;
        dir) grep -qxF "dir"$'\t'"$path" "$new_manifest" || printf 'dir\t%s\n' "$path" >>"$new_manifest" ;;
        esac
    done <"$klb_manifest"
}

# The record goes into the program folder: folders first, top down, so the uninstall can walk
# them backwards; then the files and the association.
save_record() {
    {
        grep '^dir' "$1" | LC_ALL=C sort -u || true
        grep -v '^dir' "$1" | LC_ALL=C sort -u || true
    } >"$klb_manifest.new"
    mv -f "$klb_manifest.new" "$klb_manifest"
}

# An install that stops half way still records all it laid down, the earlier install's files
# included, so the uninstall can take everything away.
finish() {
    local status=$?
    if ((status != 0)) && [ -s "$new_manifest" ] && [ -d "$klb_program_folder" ]; then
        cat "$klb_manifest" "$new_manifest" >"$stage/partial" 2>/dev/null || cp "$new_manifest" "$stage/partial"
        save_record "$stage/partial"
        echo "The install stopped; 'bash packaging/uninstall.sh' removes what it laid down." >&2
    fi
    rm -rf "$stage"
    exit "$status"
}

require_tools
check_program_folder
stage=$(mktemp -d)
new_manifest=$stage/manifest
: >"$new_manifest"
trap finish EXIT
stage_files "$stage"

# Here the program folder holds its templates and pictures itself, as the station writes beside
# them; share/klb/ is where the packages keep them.
copy_files "$stage/lib/klb" "$klb_program_folder"
copy_files "$stage/share" "$klb_data_home" klb
link_command
point_desktop_entry
register_file_type
retire_earlier_install
save_record "$new_manifest"

echo "KLB installed in $klb_program_folder; command: $klb_bin_home/klb"
echo "Menu entry: $klb_data_home/applications/$klb_desktop_id; *.klb files open with it."
echo "Uninstall with: bash packaging/uninstall.sh [--purge]"
