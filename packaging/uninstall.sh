#!/usr/bin/env bash
# Uninstalls the station that packaging/install.sh put in the user's data folder: the program
# folder with everything the station made in it, the command klb, the menu entry, the icons, the
# .klb file type and its default application. Files of other programs beside them are left alone.
#
#   bash packaging/uninstall.sh [--purge]
#     --purge  also delete the settings folder ini/ and the key of the stored passwords (both
#              kept by default for a later install)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packaging/common.sh
source "$root/packaging/common.sh"

purge=0
while (($#)); do
    case $1 in
    --purge) purge=1 ;;
    -h | --help)
        sed -n '2,8p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *) klb_fail "unknown option $1 (see --help)" ;;
    esac
    shift
done

if [ ! -f "$klb_manifest" ]; then
    [ -e "$klb_program_folder" ] &&
        klb_fail "$klb_program_folder was not installed by packaging/install.sh; nothing removed"
    echo "KLB is not installed in $klb_data_home"
    exit 0
fi

# Takes our entry out of the default and added associations of our type (xdg-mime writes the
# first; the desktops' own tools may write both), and the whole list when the install created it
# and nothing else is left in it.
forget_default_application() {
    local list=$1 created=$2
    [ -f "$list" ] || return 0
    awk -v type="$klb_mime_type" -v id="$klb_desktop_id" '
        /^\[/ { section = $0 }
        (section == "[Default Applications]" || section == "[Added Associations]") &&
            index($0, type "=") == 1 {
            count = split(substr($0, length(type) + 2), ids, ";")
            kept = ""
            for (i = 1; i <= count; i++)
                if (ids[i] != "" && ids[i] != id)
                    kept = kept ids[i] ";"
            if (kept != "")
                print type "=" kept
            next
        }
        { print }' "$list" >"$list.new"
    mv "$list.new" "$list"
    if ((created)) && ! grep -qv -e '^\[' -e '^[[:space:]]*$' "$list"; then
        rm -f "$list"
    fi
}

remove_installed_files() {
    local kind path
    while IFS=$'\t' read -r kind path; do
        case $kind in
        file) rm -f "$path" ;;
        default) forget_default_application "$path" 0 ;;
        default-created) forget_default_application "$path" 1 ;;
        esac
    done <"$manifest_copy"
}

# The automatic search and print schedules this program folder's KLB as a user timer of systemd
# (klb-automatico.timer and .service, whose WorkingDirectory is the program folder) or, without
# one, as a line of the user's crontab marked "# KLBAutomatico"; once the executable is gone both
# must go too, or they keep starting a program that is no longer there. Other lines, and the
# task of a station installed elsewhere, stay.
forget_systemd_timer() {
    local units=${XDG_CONFIG_HOME:-$HOME/.config}/systemd/user
    local service=$units/klb-automatico.service folder=$klb_program_folder/
    [ -f "$service" ] || return 0
    # As the unit file writes it: '%' and '$' doubled.
    folder=${folder//%/%%}
    folder=${folder//\$/\$\$}
    grep -qxF -- "WorkingDirectory=$folder" "$service" || return 0
    systemctl --user disable --now klb-automatico.timer >/dev/null 2>&1 || true
    rm -f -- "$units/klb-automatico.timer" "$service"
    systemctl --user daemon-reload >/dev/null 2>&1 || true
}

forget_scheduled_task() {
    forget_systemd_timer
    command -v crontab >/dev/null || return 0
    local table kept program=$klb_program_folder/KLB
    table=$(crontab -l 2>/dev/null) || return 0
    program=${program//\'/\'\\\'\'}
    program="'${program//%/\\%}'"
    # The plain line of earlier versions ("'<KLB>' ImpressaoAutomatica # KLBAutomatico") and the
    # one that appends its output to the day's log ("... exec '<KLB>' ImpressaoAutomatica >>...").
    kept=$(needle="$program ImpressaoAutomatica" marker="# KLBAutomatico" awk '
        !(index($0, ENVIRON["needle"]) &&
          substr($0, length($0) - length(ENVIRON["marker"]) + 1) == ENVIRON["marker"])' <<<"$table")
    [ "$kept" != "$table" ] || return 0
    { [ -z "$kept" ] || printf '%s\n' "$kept"; } | crontab - ||
        echo "warning: could not remove the KLBAutomatico line from your crontab" >&2
}

# Everything in the program folder is the station's: its installed files and what it wrote
# while running (TempDM/, TmpArqs/, Logs/, ImpKlb.csv, downloaded templates and pictures).
# Only the settings survive, unless a purge asks for them too.
clear_program_folder() {
    local entry
    for entry in "$klb_program_folder"/* "$klb_program_folder"/.[!.]*; do
        [ -e "$entry" ] || [ -L "$entry" ] || continue
        [ "$entry" != "$klb_manifest" ] || continue
        if ((!purge)) && [ "$entry" = "$klb_program_folder/ini" ]; then
            continue
        fi
        rm -rf -- "$entry"
    done
}

# A cache folder the install created goes when only caches are left in it; otherwise its caches
# are rebuilt without our files.
created_by_install() {
    grep -qxF "dir"$'\t'"$1" "$manifest_copy"
}

refresh_or_drop_caches() {
    local mime=$klb_data_home/mime applications=$klb_data_home/applications
    if [ -d "$mime" ]; then
        if compgen -G "$mime/packages/*.xml" >/dev/null || ! created_by_install "$mime"; then
            update-mime-database "$mime"
        else
            rm -rf -- "$mime"
        fi
    fi
    if [ -d "$applications" ]; then
        if [ -n "$(find "$applications" -name '*.desktop' -print -quit)" ] ||
            ! created_by_install "$applications"; then
            update-desktop-database "$applications"
        else
            rm -f -- "$applications/mimeinfo.cache"
        fi
    fi
}

# Folders the install created go when empty, deepest first; the record lists them top down.
remove_created_folders() {
    local path
    while IFS= read -r path; do
        rmdir -- "$path" 2>/dev/null || true
    done < <(awk -F'\t' '$1 == "dir" { print $2 }' "$manifest_copy" | LC_ALL=C sort -r)
}

# Kept settings keep the folder ours: the record then only names the folders above them that
# the install created, for a later install to take over or a purge to clear.
remember_kept_settings() {
    awk -F'\t' -v folder="$klb_program_folder" \
        '$1 == "dir" && index(folder "/", $2 "/") == 1' "$manifest_copy" >"$klb_manifest"
}

# The key that seals the stored passwords is useless without the settings that hold them. Only
# the key file goes, and its folders when nothing else is left in them.
forget_password_key() {
    rm -f -- "$klb_key_folder/senha.key" "$klb_key_folder"/senha.key.*
    rmdir -- "$klb_key_folder" 2>/dev/null || true
    if [ -z "${KLB_KEY_FOLDER:-}" ]; then
        rmdir -- "$(dirname "$klb_key_folder")" 2>/dev/null || true
    fi
}

manifest_copy=$(mktemp)
trap 'rm -f "$manifest_copy"' EXIT
cp "$klb_manifest" "$manifest_copy"

forget_scheduled_task
remove_installed_files
refresh_or_drop_caches
clear_program_folder
rm -f -- "$klb_manifest"
remove_created_folders
((!purge)) || forget_password_key

if [ -d "$klb_program_folder/ini" ]; then
    remember_kept_settings
    echo "KLB uninstalled; its settings stay in $klb_program_folder/ini (remove with --purge)"
else
    echo "KLB uninstalled"
fi
