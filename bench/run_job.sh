#!/usr/bin/env bash
# The whole print job against reportlab, in one run on the same records, and one table.
#   bash bench/run_job.sh [RUNS]     (default 3 interleaved runs per size; medians shown)
# Generates 1, 1,000 and 4,000 records with the peers' generator, writes them as data files keyed
# for today, prints each as layout code 1 labels to PDF through imprimir (job_bench, a fresh
# program folder per run) and renders the same records with the peers' reportlab program. For
# every size: wall time and processor time (user + system) of the whole process, medians, their
# ratios against reportlab, and peak memory (the kernel's accounting of each process). The single label is shown
# beside its baseline, the station as it was before the streamed output (figures recorded on
# the development machine with this script); set KLB_BASELINE_JOB_BENCH to a job_bench built
# from an earlier commit to measure that baseline at every size in the same run as well. The
# machines are shared, so both times are shown and the ratios are what counts.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
peers=$(cd "$root/../shared/peers" 2>/dev/null && pwd || echo /work/shared/peers)
build=${KLB_BUILD_DIR:-$root/build}
runs=${1:-3}
baseline=${KLB_BASELINE_JOB_BENCH:-}

if ! /usr/bin/python3 -c 'import reportlab' 2>/dev/null; then
    echo "python3-reportlab is missing (the yardstick): sudo apt-get install python3-reportlab" >&2
    exit 1
fi
command -v pdfinfo >/dev/null || { echo "pdfinfo is missing: sudo apt-get install poppler-utils" >&2; exit 1; }
if [ -n "$baseline" ] && [ ! -x "$baseline" ]; then
    echo "KLB_BASELINE_JOB_BENCH is not a program: $baseline" >&2
    exit 1
fi

[ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target job_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
for n in 1 1000 4000; do
    (cd "$peers" && python3 gen_data.py "$n" "$work/records_$n.csv")
    "$build/bench/job_bench" --write "$work/records_$n.csv" "$work/records_$n.klb" >/dev/null
done

python3 - "$work" "$build/bench/job_bench" "$root/assets" "$peers/reportlab/render.py" \
    "$runs" "$baseline" <<'PY'
import os, re, shutil, statistics, subprocess, sys, time

work, bench, assets, render, runs, baseline = sys.argv[1:5] + [int(sys.argv[5]), sys.argv[6]]

# The single label at the commit the streamed output started from (its job_bench built with
# this bench's staging), measured with this script on the development machine (2 shared cores,
# `bash bench/run_job.sh 5`): medians of 15 runs.
RECORDED_BASELINE = {"commit": "130fec2", "wall": 0.070, "cpu": 0.057, "peak": 34.9}


def measure(cmd):
    """Wall seconds, processor seconds (user + system), peak resident MB and stdout, from the
    kernel's accounting of the finished process (microseconds, not /usr/bin/time's 10 ms)."""
    with open(f"{work}/stderr.txt", "w+") as err:
        start = time.perf_counter()
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=err, text=True)
        out = proc.stdout.read()
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            err.seek(0)
            sys.exit(f"failed: {' '.join(cmd)}\n{err.read()}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024, out


def station(program, n, direct):
    """One job in a fresh program folder; the pages are counted and the folder removed outside
    the measured process."""
    folder = f"{work}/station_{n}"
    wall, cpu, peak, out = measure([program] + (["--direct"] if direct else []) +
                                   [assets, f"{work}/records_{n}.klb", folder])
    inner = dict(kv.split("=", 1) for kv in out.split())
    if direct:
        pages = int(inner["printed_pages"])
    else:
        pages = int(re.search(r"Pages:\s+(\d+)", subprocess.run(
            ["pdfinfo", inner["pdf"]], capture_output=True, text=True).stdout).group(1))
    if pages != n:
        sys.exit(f"expected {n} pages, the station made {pages}")
    shutil.rmtree(folder)
    return wall, cpu, peak, float(inner["total_s"])


# (row, program, direct print): PDF output beside reportlab; direct printing (no preview, one
# batch, a stand-in thermal printer) for its memory.
programs = [("reportlab", None, False), ("station", bench, False)]
if baseline:
    programs.append(("baseline", baseline, False))
programs.append(("direct", bench, True))
if baseline:
    programs.append(("baseline direct", baseline, True))
labels = {"reportlab": "reportlab", "station": "station, PDF", "baseline": "baseline, PDF",
          "direct": "station, direct print", "baseline direct": "baseline, direct print"}
results = {}
for n in (1, 1000, 4000):
    rows = {name: [] for name, _, _ in programs}
    # interleaved: the machine's drift hits every program alike; a single label is cheap and
    # short, so it is run more often
    for _ in range(runs * 3 if n == 1 else runs):
        for name, program, direct in programs:
            if name == "reportlab":
                wall, cpu, peak, _ = measure(["/usr/bin/python3", render,
                                              f"{work}/records_{n}.csv", f"{work}/rl.pdf"])
                rows[name].append((wall, cpu, peak, 0.0))
            elif not direct or n > 1:
                rows[name].append(station(program, n, direct))
    results[n] = {name: (statistics.median(r[0] for r in v), statistics.median(r[1] for r in v),
                         max(r[2] for r in v), statistics.median(r[3] for r in v))
                  for name, v in rows.items() if v}

print(f"{'records':>8}  {'program':<24}{'wall s':>7}{'ratio':>8}{'cpu s':>8}{'ratio':>8}"
      f"{'peak MB':>9}{'job alone s':>13}")
for n, r in results.items():
    rl_wall, rl_cpu, rl_peak, _ = r["reportlab"]
    for name, (wall, cpu, peak, inner) in r.items():
        compared = name in ("station", "baseline")  # the same PDF as reportlab's
        ratio = f"{rl_wall / wall:7.2f}x" if compared else ""
        cpu_ratio = f"{rl_cpu / cpu:7.2f}x" if compared else ""
        job = f"{inner:13.3f}" if name != "reportlab" else ""
        print(f"{n:>8,}  {labels[name]:<24}{wall:7.3f}{ratio:>8}{cpu:8.3f}{cpu_ratio:>8}"
              f"{peak:9.1f}{job}")
    if n == 1:
        b = RECORDED_BASELINE
        print(f"{'':>8}  {'baseline, ' + b['commit']:<24}{b['wall']:7.3f}{'':>8}"
              f"{b['cpu']:8.3f}{'':>8}{b['peak']:9.1f}")

s1, s1k, s4k = (results[n]["station"] for n in (1, 1000, 4000))
r1k, r4k = results[1000]["reportlab"], results[4000]["reportlab"]
ratios = [r1k[0] / s1k[0], r1k[1] / s1k[1], r4k[0] / s4k[0], r4k[1] / s4k[1]]
single_base = results[1].get("baseline", (RECORDED_BASELINE["wall"], RECORDED_BASELINE["cpu"],
                                          RECORDED_BASELINE["peak"], 0))
print()
print(f"goal 5x reportlab, wall and processor, 1,000 and 4,000: lowest {min(ratios):.2f}x "
      f"{'met' if min(ratios) >= 5 else 'MISSED'}")
for name in ("station", "direct"):
    small, large = results[1000][name][2], results[4000][name][2]
    print(f"goal flat memory, {labels[name]}: peak at 4,000 {large:.0f} MB (under 80 MB), "
          f"1,000 -> 4,000 {large - small:+.0f} MB: "
          f"{'met' if large < 80 and large - small < 8 else 'MISSED'}")
print(f"goal single label no slower or larger than its baseline: wall {s1[0]:.3f} s vs "
      f"{single_base[0]:.3f} s, processor {s1[1]:.3f} s vs {single_base[1]:.3f} s, peak "
      f"{s1[2]:.1f} MB vs {single_base[2]:.1f} MB")
print(f"linearity 4,000 / 1,000: station {s4k[0] / s1k[0]:.2f}, reportlab {r4k[0] / r1k[0]:.2f} "
      f"(4.0 is linear)")
PY
