#!/usr/bin/env bash
# The report engine against the floor baseline, in one run on the same records.
#   bash bench/run_report.sh [RUNS]     (default 3 interleaved runs per size; medians shown)
# Builds the engine's bench target in build/ and the floor into a temporary folder, generates
# 1,000 and 4,000 records with the peers' generator, and prints wall times, the engine's own
# prepare + export time, ratios against the floor and peak memory of every program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
peers=$(cd "$root/../shared/peers" 2>/dev/null && pwd || echo /work/shared/peers)
build=${KLB_BUILD_DIR:-$root/build}
runs=${1:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target report_bench >/dev/null
cmake -S "$peers/floor" -B "$work/floor" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/floor" -j2 >/dev/null

export QT_QPA_PLATFORM=offscreen
python3 - "$peers/gen_data.py" "$work" "$build/bench/report_bench" "$work/floor/label_floor" \
    "$runs" <<'PY'
import os, statistics, subprocess, sys, time

gen, work, engine, floor, runs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])

def measure(cmd):
    """Wall seconds, peak resident MB and stdout of one run."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read().decode()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"failed: {' '.join(cmd)}")
    return wall, usage.ru_maxrss / 1024, out

results = {}
for n in (1000, 4000):
    csv = os.path.join(work, f"records_{n}.csv")
    subprocess.run([sys.executable, gen, str(n), csv], check=True)
    rows = {"floor": [], "engine": [], "engine_inner": []}
    peak = {"floor": 0, "engine": 0}
    for _ in range(runs):  # interleaved: the machine's drift hits both alike
        wall, mb, _ = measure([floor, csv, os.path.join(work, "floor.pdf")])
        rows["floor"].append(wall); peak["floor"] = max(peak["floor"], mb)
        wall, mb, out = measure([engine, csv, os.path.join(work, "engine.pdf")])
        rows["engine"].append(wall); peak["engine"] = max(peak["engine"], mb)
        inner = dict(kv.split("=") for kv in out.split())
        rows["engine_inner"].append(float(inner["total_s"]))
    med = {k: statistics.median(v) for k, v in rows.items()}
    results[n] = med
    print(f"{n:5d} records  floor {med['floor']:.2f} s ({peak['floor']:.0f} MB)   "
          f"engine {med['engine']:.2f} s ({peak['engine']:.0f} MB), prepare+export "
          f"{med['engine_inner']:.2f} s   ratio {med['engine'] / med['floor']:.2f}x "
          f"(prepare+export / floor {med['engine_inner'] / med['floor']:.2f}x)")

growth = results[4000]["engine_inner"] / results[1000]["engine_inner"]
floor_growth = results[4000]["floor"] / results[1000]["floor"]
print(f"growth 1,000 -> 4,000 records: engine {growth:.2f}x, floor {floor_growth:.2f}x "
      f"(4.00x is linear)")
PY
