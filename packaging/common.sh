# shellcheck shell=bash disable=SC2034
# Names and places shared by install.sh and uninstall.sh (sourced, not run).
# Everything follows the XDG base directories, so a test can point HOME, XDG_DATA_HOME and
# XDG_CONFIG_HOME at temporary folders and install a whole station there.

klb_mime_type=application/x-klb
klb_desktop_id=klb.desktop

klb_data_home=${XDG_DATA_HOME:-$HOME/.local/share}
klb_settings_home=${XDG_CONFIG_HOME:-$HOME/.config}

# The station writes into its own folder (ini/, img/, TempDM/, TmpArqs/, Logs/, ImpKlb.csv),
# so it lives in the user's data folder, never in a system folder.
klb_program_folder=$klb_data_home/KLB

# The command "klb" goes where the XDG base directories put a user's own executables.
klb_bin_home=$HOME/.local/bin

# Where the station keeps the key of its stored passwords (outside the program folder, so that a
# copied program folder does not carry it along).
klb_key_folder=${KLB_KEY_FOLDER:-$klb_settings_home/Tarvos/KLB}

# What the install laid down, one "kind<TAB>path" per line (kinds: dir, file, default), so the
# uninstall takes away exactly that and nothing the user or other programs put beside it.
klb_manifest=$klb_program_folder/.install-manifest

klb_fail() {
    echo "error: $*" >&2
    exit 1
}

# The desktop entry's command and folder point at the installed program folder. A path with
# characters the Exec key reserves is quoted and escaped as desktop entries require; plain paths
# stay unquoted, which every launcher (also the plain xdg-open without a desktop) understands.
klb_exec_quote() {
    local path=$1
    if [[ $path =~ [[:space:]\"\'\\\>\<~\|\&\;\$\*\?\#\(\)\`] ]]; then
        path=${path//\\/\\\\}
        path=${path//\"/\\\"}
        path=${path//\`/\\\`}
        path=${path//\$/\\\$}
        path="\"$path\""
    fi
    path=${path//%/%%}
    # The Exec value is itself a desktop-entry string, whose own escape doubles backslashes.
    klb_string_escape "$path"
}

# Desktop-entry string escape for plain keys (TryExec, Path).
klb_string_escape() {
    local value=${1//\\/\\\\}
    printf '%s' "$value"
}
