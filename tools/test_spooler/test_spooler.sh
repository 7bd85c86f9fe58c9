#!/usr/bin/env bash
# The tests' own print scheduler, never the machine's: a private cupsd on a Unix socket with its
# own folders, started before the spooler tests and stopped after them.
#   test_spooler.sh start FOLDER   (re)creates FOLDER, starts the scheduler, adds the queues
#   test_spooler.sh stop FOLDER    stops the scheduler by its pid and removes FOLDER
# Clients reach it with CUPS_SERVER=FOLDER/s. FOLDER must be short: the socket's whole path has to
# fit a Unix socket address (about 100 bytes).
# Queues (each prints to FOLDER/out/<queue>.out, rewritten by every job):
#   Zebra203  the sample ZPL label driver, 203 dpi, 4x6 in
#   Zebra300  the same at 300 dpi, 4x6 in
#   Zebra4x4  203 dpi, 4x4 in
#   Laser     the generic PDF printer driver, A4, the paper of the sheets and forms
# Besides the system's backends the scheduler has klbtest (see klbtest beside this script), a test
# printer that copies the job to a file and can report a reason, fail, stop or cancel.
set -euo pipefail
mode=${1:?start or stop}
folder=${2:?folder}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

case $folder in
/tmp/?*) ;;
*)
    echo "test_spooler: refusing folder '$folder' (must be under /tmp)" >&2
    exit 2
    ;;
esac
if ((${#folder} > 80)); then
    echo "test_spooler: folder '$folder' is too long for a Unix socket" >&2
    exit 2
fi

is_our_scheduler() {
    local pid=$1
    [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q "cupsd .*$folder/root/cupsd.conf"
}

stop_scheduler() {
    [ -f "$folder/pid" ] || return 0
    local pid
    pid=$(cat "$folder/pid")
    if [ -n "$pid" ] && is_our_scheduler "$pid"; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            is_our_scheduler "$pid" || break
            sleep 0.1
        done
        if is_our_scheduler "$pid"; then
            kill -9 "$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$folder/pid"
}

show_log_and_fail() {
    echo "test_spooler: $1" >&2
    for log in "$folder/log/stdout" "$folder/log/error_log"; do
        if [ -s "$log" ]; then
            echo "---- $log" >&2
            tail -n 60 "$log" >&2
        fi
    done
    stop_scheduler
    exit 1
}

if [ "$mode" = stop ]; then
    stop_scheduler
    rm -rf "$folder"
    exit 0
fi
[ "$mode" = start ] || {
    echo "test_spooler: unknown mode '$mode'" >&2
    exit 2
}

# A scheduler left by an aborted run of this build is stopped first.
stop_scheduler
rm -rf "$folder"
mkdir -p "$folder"/{spool/tmp,cache,state,log,root,out,bin/backend}

# Its own ServerBin: the system's filters and helpers, and the system's backends plus ours.
for part in /usr/lib/cups/*; do
    [ "$(basename "$part")" = backend ] || ln -s "$part" "$folder/bin/"
done
for backend in /usr/lib/cups/backend/*; do
    ln -s "$backend" "$folder/bin/backend/"
done
install -m 0755 "$here/klbtest" "$folder/bin/backend/klbtest"

user=nobody
group=nogroup
if [ "$(id -u)" -ne 0 ]; then
    user=$(id -un)
    group=$(id -gn)
fi

cat >"$folder/root/cupsd.conf" <<CONF
Listen $folder/s
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory Yes
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
cat >"$folder/root/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $folder/root
RequestRoot $folder/spool
CacheDir $folder/cache
StateDir $folder/state
TempDir $folder/spool/tmp
ErrorLog $folder/log/error_log
AccessLog $folder/log/access_log
PageLog $folder/log/page_log
ServerBin $folder/bin
DataDir /usr/share/cups
User $user
Group $group
SystemGroup $group
Sandboxing relaxed
CONF

queues=(Zebra203 Zebra300 Zebra4x4 Laser)
for queue in "${queues[@]}"; do
    : >"$folder/out/$queue.out"
done

cupsd=(/usr/sbin/cupsd -f -c "$folder/root/cupsd.conf" -s "$folder/root/cups-files.conf")
if [ "$(id -u)" -eq 0 ]; then
    # The scheduler never runs as root here: it drops to nobody, which owns its folders.
    chown -R nobody:nogroup "$folder"
    setpriv --reuid=nobody --regid=nogroup --clear-groups "${cupsd[@]}" >"$folder/log/stdout" 2>&1 &
else
    "${cupsd[@]}" >"$folder/log/stdout" 2>&1 &
fi
echo $! >"$folder/pid"

export CUPS_SERVER=$folder/s
for _ in $(seq 100); do
    if [ -S "$folder/s" ] && lpstat -r >/dev/null 2>&1; then
        break
    fi
    kill -0 "$(cat "$folder/pid")" 2>/dev/null || show_log_and_fail "the scheduler exited at start"
    sleep 0.1
done
lpstat -r >/dev/null 2>&1 || show_log_and_fail "the scheduler did not answer on $folder/s"

add_queue() {
    local queue=$1
    shift
    lpadmin -p "$queue" -E -v "file://$folder/out/$queue.out" "$@" 2>"$folder/log/lpadmin" ||
        show_log_and_fail "lpadmin could not add $queue: $(cat "$folder/log/lpadmin")"
}
add_queue Zebra203 -m drv:///sample.drv/zebra.ppd -o PageSize=w288h432 -o Resolution=203dpi
# Building the driver's PPD from its source takes seconds; the other label queues reuse it.
zebra_ppd=$folder/zebra.ppd
cp "$folder/root/ppd/Zebra203.ppd" "$zebra_ppd"
add_queue Zebra300 -P "$zebra_ppd" -o PageSize=w288h432 -o Resolution=300dpi
add_queue Zebra4x4 -P "$zebra_ppd" -o PageSize=w288h288 -o Resolution=203dpi
add_queue Laser -m lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd -o PageSize=A4
for queue in "${queues[@]}"; do
    lpstat -p "$queue" >/dev/null 2>&1 || show_log_and_fail "queue $queue missing after lpadmin"
done
echo "test_spooler: scheduler $(cat "$folder/pid") on $folder/s with ${queues[*]}"
