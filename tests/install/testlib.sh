# shellcheck shell=bash
# Small helpers for the install tests (sourced).

failures=0

check() {
    local what=$1
    shift
    if "$@" >/dev/null 2>&1; then
        echo "ok   $what"
    else
        echo "FAIL $what (command: $*)"
        failures=$((failures + 1))
    fi
}

check_fails() {
    local what=$1
    shift
    if "$@" >/dev/null 2>&1; then
        echo "FAIL $what (command succeeded: $*)"
        failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

check_equal() {
    if [ "$2" = "$3" ]; then
        echo "ok   $1"
    else
        echo "FAIL $1"
        echo "  expected: $2" | sed '2,$s/^/            /'
        echo "  actual:   $3" | sed '2,$s/^/            /'
        failures=$((failures + 1))
    fi
}

finish() {
    if ((failures)); then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
}

# Points HOME and every XDG folder the tools read at a fresh folder below $1; nothing of the
# real session (desktop name, display) leaks in, so xdg-utils take their plain, file-based path.
use_home() {
    export HOME=$1
    export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config
    export XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state
    export XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg
    unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
    unset DISPLAY WAYLAND_DISPLAY XDG_MENU_PREFIX KLB_KEY_FOLDER
    mkdir -p "$HOME"
}

# Every path below $1 with the content of each file, to compare a folder before and after.
snapshot() {
    (cd "$1" && find . -mindepth 1 -print0 | LC_ALL=C sort -z | while IFS= read -r -d '' path; do
        if [ -f "$path" ]; then
            printf '%s %s\n' "$path" "$(md5sum <"$path" | cut -d' ' -f1)"
        else
            printf '%s\n' "$path"
        fi
    done)
}
