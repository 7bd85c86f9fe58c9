#!/usr/bin/env bash
# Installs the station into a throw-away home (HOME and the XDG folders point at a temporary
# folder; the real home is never touched), checks the program folder, the menu entry and the .klb
# association, then uninstalls and checks that exactly the station's files went away.
#   user_install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/install/testlib.sh
source "$here/testlib.sh"

work=$(mktemp -d)
running=
trap '[ -z "$running" ] || kill "$running" 2>/dev/null; rm -rf "$work"' EXIT

# The user's crontab, where the automatic search and print schedules the station, is played by
# a file of the test.
mkdir "$work/bin"
# shellcheck disable=SC2016 # the stand-in's own script text
printf '#!/bin/sh\ncase "$1" in\n-l) cat "%s" 2>/dev/null || exit 1 ;;\n-) cat >"%s" ;;\nesac\n' \
    "$work/crontab" "$work/crontab" >"$work/bin/crontab"
chmod +x "$work/bin/crontab"
# The user's systemd, for the timer the automatic search makes where one runs: calls recorded.
# shellcheck disable=SC2016 # the stand-in's own script text
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$work/systemctl.calls" >"$work/bin/systemctl"
chmod +x "$work/bin/systemctl"
export PATH="$work/bin:$PATH"

install_station() { bash "$source_dir/packaging/install.sh" --no-build --build-dir "$build_dir"; }
uninstall_station() { bash "$source_dir/packaging/uninstall.sh" "$@"; }

# --- A home that already holds another program's menu entry and file-type default. ----------
use_home "$work/home"
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other %%f\nMimeType=text/plain;\n' \
    >"$XDG_DATA_HOME/applications/other.desktop"
printf '[Default Applications]\ntext/plain=other.desktop\n\n[Added Associations]\ntext/plain=other.desktop;\n' \
    >"$XDG_CONFIG_HOME/mimeapps.list"
update-desktop-database "$XDG_DATA_HOME/applications"
before=$(snapshot "$HOME")

install_station >/dev/null
program=$XDG_DATA_HOME/KLB
sample="$work/Remessa 01.klb"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<klb><registro/></klb>\n' >"$sample"

check "program folder holds the executable, relatorios/ and img/" \
    test -x "$program/KLB" -a -d "$program/relatorios" -a -d "$program/img"
expected_assets=$(cd "$source_dir/assets" && find relatorios img -type f ! -name .gitkeep | sort)
installed_assets=$(cd "$program" && find relatorios img -type f | sort)
check_equal "templates and pictures are the ones of assets/" "$expected_assets" "$installed_assets"
entry=$XDG_DATA_HOME/applications/klb.desktop
check "the menu entry is a valid desktop entry" desktop-file-validate "$entry"
check "the menu entry carries the station's name" grep -qx 'Name=Central de Impressão Tarvos' "$entry"
check "the menu entry's icons are installed" test -f "$XDG_DATA_HOME/icons/hicolor/scalable/apps/klb.svg" \
    -a -f "$XDG_DATA_HOME/icons/hicolor/48x48/apps/klb.png"
check_equal "the command klb names the installed KLB" "$program/KLB" "$(readlink "$HOME/.local/bin/klb")"
check_equal "klb --help prints its usage without a display" "Uso: klb [ARQUIVO [OFFLINE]]" \
    "$("$HOME/.local/bin/klb" --help | head -n 1)"
check_equal "default application of application/x-klb" "klb.desktop" \
    "$(xdg-mime query default application/x-klb)"
check_equal "file type of a .klb file" "application/x-klb" "$(xdg-mime query filetype "$sample")"
check_equal "the entry's command line is the installed KLB with the file" \
    "$program/KLB"$'\n'"$sample" "$(python3 "$here/desktop_exec.py" "$entry" "$sample")"
check_equal "the other program keeps its default" "other.desktop" "$(xdg-mime query default text/plain)"

# xdg-open runs the entry's command itself; a stand-in for KLB records what it was given, so
# no window opens. The file is the one the unattended run downloads and opens this way.
cp "$program/KLB" "$work/KLB.real"
# shellcheck disable=SC2016 # the stand-in's own script text
printf '#!/bin/sh\nprintf "%%s\\n" "$0" "$@" >"%s"\n' "$work/opened" >"$program/KLB"
mkdir "$program/TmpArqs"
cp "$sample" "$program/TmpArqs/TempImp_0.klb"
DISPLAY=:klb-test BROWSER=false timeout 20 xdg-open "$program/TmpArqs/TempImp_0.klb" || true
check_equal "xdg-open on a downloaded .klb file starts KLB with it" \
    "$program/KLB"$'\n'"$program/TmpArqs/TempImp_0.klb" "$(cat "$work/opened" 2>/dev/null)"
cp "$work/KLB.real" "$program/KLB"

# --- Installing again updates in place, even while the station runs, and keeps its data. ----
mkdir -p "$program/ini" "$program/TempDM" "$program/TmpArqs" "$program/Logs" "$program/img/logos"
echo '[Impressao]' >"$program/ini/KLB.ini"
touch "$program/ImpKlb.csv" "$program/TempDM/SS123456789BR.bmp" "$program/img/logos/loja.png"
# A file an older version installed and this one no longer brings.
touch "$XDG_DATA_HOME/applications/klb-antigo.desktop"
printf 'file\t%s\n' "$XDG_DATA_HOME/applications/klb-antigo.desktop" >>"$program/.install-manifest"
# A running executable cannot be written over; a program that stays up plays the station.
cp "$(command -v sleep)" "$program/KLB"
"$program/KLB" 60 &
running=$!
check "installing over an earlier install while it runs succeeds" install_station
kill "$running"
running=
check_fails "the new KLB took the running one's place" cmp -s "$(command -v sleep)" "$program/KLB"
check "settings and downloaded pictures stay" test -f "$program/ini/KLB.ini" -a -f "$program/img/logos/loja.png"
check "the older version's file is gone" test ! -e "$XDG_DATA_HOME/applications/klb-antigo.desktop"

# --- Uninstall: the station goes, its settings stay, the other program is untouched. --------
other_task="*/20 * * * * '/opt/outra/KLB' ImpressaoAutomatica # KLBAutomatico"
# The line as the station writes it now, and as earlier versions wrote it.
printf '0 3 * * * /usr/bin/backup\n%s\n%s\n%s\n' "$other_task" \
    "*/15 * * * * cd '$program/' && d=Logs/\$(date +\\%d\\%m\\%Y) && mkdir -p \"\$d\" && exec '$program/KLB' ImpressaoAutomatica >>\"\$d/ImpressaoAutomatica.log\" 2>&1 # KLBAutomatico" \
    "*/30 * * * * '$program/KLB' ImpressaoAutomatica # KLBAutomatico" >"$work/crontab"
units=$XDG_CONFIG_HOME/systemd/user
mkdir -p "$units"
printf '[Service]\nWorkingDirectory=%s/\nExecStart="%s/KLB" ImpressaoAutomatica\n' \
    "$program" "$program" >"$units/klb-automatico.service"
printf '[Timer]\nOnUnitActiveSec=15min\n' >"$units/klb-automatico.timer"
# Desktop tools also list the handler among the added associations.
sed -i 's|^\[Added Associations\]$|&\napplication/x-klb=klb.desktop;|' "$XDG_CONFIG_HOME/mimeapps.list"
check "uninstall succeeds" uninstall_station
check_equal "the station's scheduled run left the crontab, other lines stay" \
    "0 3 * * * /usr/bin/backup"$'\n'"$other_task" "$(cat "$work/crontab")"
check "the station's user timer is gone" test ! -e "$units/klb-automatico.timer" \
    -a ! -e "$units/klb-automatico.service"
check_equal "the timer was stopped before its files went" \
    "--user disable --now klb-automatico.timer"$'\n'"--user daemon-reload" \
    "$(cat "$work/systemctl.calls")"
rmdir "$units" "$XDG_CONFIG_HOME/systemd"
check_equal "only ini/ is left in the program folder" "ini"$'\n'"ini/KLB.ini" \
    "$(cd "$program" && find . -mindepth 1 ! -name .install-manifest | sed 's|^\./||' | sort)"
check_equal "the .klb type has no default application any more" "" \
    "$(grep application/x-klb "$XDG_CONFIG_HOME/mimeapps.list" || true)"
check_equal "a .klb file is no longer our type" "no" \
    "$(xdg-mime query filetype "$sample" | grep -q x-klb && echo yes || echo no)"
# The key of the stored passwords, as the station makes it on the first saved password.
mkdir -p "$XDG_CONFIG_HOME/Tarvos/KLB"
touch "$XDG_CONFIG_HOME/Tarvos/KLB/senha.key"
check "uninstall --purge removes the settings too" uninstall_station --purge
check_equal "the home is back as it was, the password key gone" "$before" "$(snapshot "$HOME")"
check "a second uninstall finds nothing to do" uninstall_station

# --- A folder the installer did not make is never installed over nor cleared. --------------
mkdir -p "$program"
echo mine >"$program/notes.txt"
check_fails "install refuses a program folder it did not make" install_station
check_fails "uninstall refuses it too" uninstall_station
check "and the folder's file is still there" grep -qx mine "$program/notes.txt"

# --- An install that stops half way can still be taken away. -------------------------------
use_home "$work/interrupted"
mkdir "$work/failing"
printf '#!/bin/sh\nexit 1\n' >"$work/failing/xdg-mime"
chmod +x "$work/failing/xdg-mime"
check_fails "an install whose file-type registration fails reports it" \
    env PATH="$work/failing:$PATH" bash "$source_dir/packaging/install.sh" --no-build --build-dir "$build_dir"
check "its uninstall succeeds" uninstall_station --purge
check_equal "and leaves that home empty" "" "$(find "$HOME" -mindepth 1)"

# --- A home whose path needs quoting in the menu entry. -------------------------------------
use_home "$work/Área de trabalho/casa \"nova\" \$HOME"
install_station >/dev/null
program=$XDG_DATA_HOME/KLB
entry=$XDG_DATA_HOME/applications/klb.desktop
check "an entry with a quoted path is valid" desktop-file-validate "$entry"
check_equal "and still runs the installed KLB with the file" "$program/KLB"$'\n'"$sample" \
    "$(python3 "$here/desktop_exec.py" "$entry" "$sample")"
uninstall_station --purge >/dev/null
check_equal "that home is left empty" "" "$(find "$HOME" -mindepth 1)"

finish
