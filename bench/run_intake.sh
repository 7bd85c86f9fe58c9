#!/usr/bin/env bash
# Builds the intake benchmark, generates a 10,000-record data file keyed for today, converts it
# and prints records per second and the peak memory of the conversion.
#   bash bench/run_intake.sh [record count]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KLB_BUILD_DIR:-$root/build}
count=${1:-10000}
cmake --build "$build" --target intake_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/intake_bench" --generate "$count" "$work/bench.klb"
echo "data file: $(du -h "$work/bench.klb" | cut -f1), $count records"
/usr/bin/time -v "$build/bench/intake_bench" "$work/bench.klb" 2>"$work/time.txt"
peak_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
echo "peak memory: $((peak_kb / 1024)) MB"
echo "goal: at least 20000 records/second and under 150 MB"
