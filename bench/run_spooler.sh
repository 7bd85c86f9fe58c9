#!/usr/bin/env bash
# Direct printing through a real spooler, timed to the moment the last byte reaches the printer.
#   bash bench/run_spooler.sh [RUNS]     (default 3 runs per size; medians shown)
# Starts the tests' own print scheduler (tools/test_spooler) and prints one label and 1,000
# labels of layout code 1 directly to its label queue Zebra203 (the sample ZPL driver, 203 dpi,
# 4x6 in, a file device) with job_bench --queue, as a clerk prints to a thermal printer without
# preview, in one batch. For each run:
#   station  from the start of the station's process until it ends (the job is handed to the
#            spooler when the last page is painted)
#   spooler  from then until the device file got its last byte (its modification time once the
#            queue has no job left): filters, driver and device
# and every label is counted in the ZPL the printer received. Goals: the single label at the
# printer within 1 s of the start; 1,000 labels at the printer at 50 labels a second or faster,
# fifty times a thermal printer's speed of one label a second.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
peers=$(cd "$root/../shared/peers" 2>/dev/null && pwd || echo /work/shared/peers)
build=${KLB_BUILD_DIR:-$root/build}
runs=${1:-3}

for tool in cupsd lpstat lpadmin; do
    command -v "$tool" >/dev/null || PATH=$PATH:/usr/sbin
    command -v "$tool" >/dev/null ||
        { echo "$tool is missing: bash tools/setup.sh build installs CUPS" >&2; exit 1; }
done
[ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target job_bench >/dev/null

work=$(mktemp -d)
spooler=$(mktemp -d /tmp/klbbench-XXXXXX)
cleanup() {
    bash "$root/tools/test_spooler/test_spooler.sh" stop "$spooler" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
bash "$root/tools/test_spooler/test_spooler.sh" start "$spooler" >/dev/null
export CUPS_SERVER=$spooler/s QT_QPA_PLATFORM=offscreen
for n in 1 1000; do
    (cd "$peers" && python3 gen_data.py "$n" "$work/records_$n.csv")
    "$build/bench/job_bench" --write "$work/records_$n.csv" "$work/records_$n.klb" >/dev/null
done

python3 - "$work" "$build/bench/job_bench" "$root/assets" "$spooler" "$runs" <<'PY'
import os, statistics, subprocess, sys, time

work, bench, assets, spooler, runs = sys.argv[1:5] + [int(sys.argv[5])]
queue = "Zebra203"
device = f"{spooler}/out/{queue}.out"


def queue_empty():
    return not subprocess.run(["lpstat", "-o", queue], capture_output=True,
                              text=True).stdout.strip()


def one_run(n, index):
    with open(device, "w"):
        pass  # the device file is rewritten by each job; emptied so a stale one cannot count
    folder = f"{work}/station_{n}_{index}"
    start = time.time()
    station = subprocess.run([bench, "--queue", queue, assets, f"{work}/records_{n}.klb", folder],
                             capture_output=True, text=True)
    handed = time.time()
    if station.returncode != 0:
        sys.exit(f"the station failed:\n{station.stdout}\n{station.stderr}")
    deadline = handed + 600
    while not queue_empty():
        if time.time() > deadline:
            sys.exit("the spooler did not finish the job in 10 minutes")
        time.sleep(0.02)
    last_byte = os.stat(device).st_mtime_ns / 1e9
    with open(device, "rb") as zpl:
        labels = zpl.read().count(b"^XG")
    if labels != n:
        sys.exit(f"expected {n} labels at the printer, it received {labels}")
    return handed - start, max(0.0, last_byte - handed), last_byte - start


results = {}
for n in (1, 1000):
    rows = [one_run(n, i) for i in range(runs * 3 if n == 1 else runs)]
    results[n] = tuple(statistics.median(r[k] for r in rows) for k in range(3))

print(f"{'labels':>7}  {'station s':>10}{'spooler s':>11}{'at printer s':>14}{'labels/s':>10}")
for n, (station, spool, total) in results.items():
    print(f"{n:>7,}  {station:10.3f}{spool:11.3f}{total:14.3f}{n / total:10.1f}")
single, thousand = results[1][2], results[1000][2]
print()
print(f"goal single label at the printer within 1 s: {single:.3f} s "
      f"{'met' if single <= 1 else 'MISSED'}")
print(f"goal 1,000 labels at 50 labels/s or faster (50x a thermal printer): "
      f"{1000 / thousand:.1f} labels/s {'met' if 1000 / thousand >= 50 else 'MISSED'}")
PY
