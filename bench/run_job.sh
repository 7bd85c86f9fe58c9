#!/usr/bin/env bash
# The whole print job against reportlab, in one run on the same records.
#   bash bench/run_job.sh [RUNS]     (default 3 interleaved runs per size; medians shown)
# Generates 1,000 and 4,000 records with the peers' generator, writes them as data files keyed
# for today, prints each as layout code 1 labels to PDF through imprimir (job_bench) and renders
# the same records with the peers' reportlab program. Shows wall times (whole process, and the
# job alone inside job_bench), the ratio against reportlab, peak memory (/usr/bin/time -v) and
# how the time grows from 1,000 to 4,000 records. The machines are shared, so the processor
# time (user + system) of both programs is shown as well.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
peers=$(cd "$root/../shared/peers" 2>/dev/null && pwd || echo /work/shared/peers)
build=${KLB_BUILD_DIR:-$root/build}
runs=${1:-3}

if ! /usr/bin/python3 -c 'import reportlab' 2>/dev/null; then
    echo "python3-reportlab is missing (the yardstick): sudo apt-get install python3-reportlab" >&2
    exit 1
fi
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: sudo apt-get install time" >&2; exit 1; }
command -v pdfinfo >/dev/null || { echo "pdfinfo is missing: sudo apt-get install poppler-utils" >&2; exit 1; }

[ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target job_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
for n in 1000 4000; do
    (cd "$peers" && python3 gen_data.py "$n" "$work/records_$n.csv")
    "$build/bench/job_bench" --write "$work/records_$n.csv" "$work/records_$n.klb" >/dev/null
done

python3 - "$work" "$build/bench/job_bench" "$root/assets" "$peers/reportlab/render.py" \
    "$runs" <<'PY'
import re, statistics, subprocess, sys

work, bench, assets, render, runs = sys.argv[1:5] + [int(sys.argv[5])]

def measure(cmd):
    """Wall seconds, processor seconds (user + system) and peak resident MB from
    /usr/bin/time -v, and stdout."""
    timing = f"{work}/time.txt"
    proc = subprocess.run(["/usr/bin/time", "-v", "-o", timing] + cmd,
                          capture_output=True, text=True)
    if proc.returncode != 0:
        sys.exit(f"failed: {' '.join(cmd)}\n{proc.stderr}")
    text = open(timing).read()
    clock = re.search(r"Elapsed \(wall clock\) time.*: (?:(\d+):)?(\d+):([\d.]+)", text)
    h, m, s = clock.groups()
    wall = int(h or 0) * 3600 + int(m) * 60 + float(s)
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1)) / 1024
    cpu = sum(float(re.search(rf"{kind} time \(seconds\): ([\d.]+)", text).group(1))
              for kind in ("User", "System"))
    return wall, cpu, peak, proc.stdout

results = {}
for n in (1000, 4000):
    rows = {"reportlab": [], "station": [], "job": [], "reportlab_cpu": [], "station_cpu": []}
    peak = {"reportlab": 0.0, "station": 0.0}
    info = ""
    for _ in range(runs):  # interleaved: the machine's drift hits both alike
        wall, cpu, mb, _ = measure(["/usr/bin/python3", render, f"{work}/records_{n}.csv",
                                    f"{work}/reportlab.pdf"])
        rows["reportlab"].append(wall); peak["reportlab"] = max(peak["reportlab"], mb)
        rows["reportlab_cpu"].append(cpu)
        wall, cpu, mb, out = measure([bench, assets, f"{work}/records_{n}.klb",
                                      f"{work}/station.pdf"])
        rows["station"].append(wall); peak["station"] = max(peak["station"], mb)
        rows["station_cpu"].append(cpu)
        inner = dict(kv.split("=") for kv in out.split())
        rows["job"].append(float(inner["total_s"]))
        pages = int(re.search(r"Pages:\s+(\d+)", subprocess.run(
            ["pdfinfo", f"{work}/station.pdf"], capture_output=True, text=True).stdout).group(1))
        info = f"{inner['template']}, {pages} pages, {inner['pdf_mb']} MB PDF"
        if pages != n:
            sys.exit(f"expected {n} pages, the station wrote {pages}")
    med = {k: statistics.median(v) for k, v in rows.items()}
    results[n] = med
    print(f"{n:5d} records  reportlab {med['reportlab']:6.2f} s ({peak['reportlab']:4.0f} MB)   "
          f"station {med['station']:6.2f} s ({peak['station']:4.0f} MB), job alone "
          f"{med['job']:6.2f} s   reportlab/station {med['reportlab'] / med['station']:5.2f}x"
          f"   [{info}]")
    print(f"{'':14}processor time: reportlab {med['reportlab_cpu']:6.2f} s, station "
          f"{med['station_cpu']:6.2f} s, reportlab/station {med['reportlab_cpu'] / med['station_cpu']:5.2f}x")
    results[n]["peak"] = peak["station"]

growth = results[4000]["station"] / results[1000]["station"]
job_growth = results[4000]["job"] / results[1000]["job"]
rl_growth = results[4000]["reportlab"] / results[1000]["reportlab"]
ratio = results[1000]["reportlab"] / results[1000]["station"]
cpu_ratio = results[1000]["reportlab_cpu"] / results[1000]["station_cpu"]
peak = max(results[n]["peak"] for n in results)
print(f"linearity 4,000 / 1,000: station {growth:.2f} (job alone {job_growth:.2f}), "
      f"reportlab {rl_growth:.2f}; 4.0 is linear")
print(f"goals: >= 5x faster than reportlab at 1,000: {ratio:.2f}x "
      f"{'met' if ratio >= 5 else 'MISSED'} (by processor time {cpu_ratio:.2f}x); peak < 150 MB: {peak:.0f} MB "
      f"{'met' if peak < 150 else 'MISSED'}; linear (growth <= 4.4): "
      f"{'met' if growth <= 4.4 else 'MISSED'}")
PY
