#!/usr/bin/env bash
# Builds the intake benchmark, generates data files and converts them: a 10,000-record file of
# full records keyed for today (speed), and a file of tiny records (memory, where a line of
# ImpKlb.csv is many times its record). Prints records per second and peak memory beside the
# goals.
#   bash bench/run_intake.sh [record count] [tiny record count]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KLB_BUILD_DIR:-$root/build}
count=${1:-10000}
tiny=${2:-200000}
cmake --build "$build" --target intake_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Peak resident memory of one conversion, in kB.
peak_of() {
    /usr/bin/time -v "$build/bench/intake_bench" --convert-only "$1" >"$work/out.txt" \
        2>"$work/time.txt"
    cat "$work/out.txt" >&2
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt"
}

# Goal: memory a small multiple of the data file plus a constant, whatever the number of
# records: the reader keeps no record after its line is made and writes lines in 1 MB pieces.
goal_kb() { echo $(( $1 * 2 / 1024 + 64 * 1024 )); }

"$build/bench/intake_bench" --generate "$count" "$work/bench.klb"
size=$(stat -c %s "$work/bench.klb")
echo "data file: $((size / 1024)) KB, $count records"
"$build/bench/intake_bench" "$work/bench.klb"
peak=$(peak_of "$work/bench.klb" 2>/dev/null)
echo "peak memory: $((peak / 1024)) MB (goal: at most 2 x file + 64 MB = $(( $(goal_kb "$size") / 1024 )) MB)"
echo "goal: at least 20000 records/second"

"$build/bench/intake_bench" --generate-tiny "$tiny" "$work/tiny.klb"
size=$(stat -c %s "$work/tiny.klb")
echo "tiny records: $((size / 1024 / 1024)) MB, $tiny records"
peak=$(peak_of "$work/tiny.klb")
goal=$(goal_kb "$size")
echo "peak memory: $((peak / 1024)) MB (goal: at most 2 x file + 64 MB = $((goal / 1024)) MB)"
if ((peak > goal)); then echo "MEMORY GOAL MISSED"; exit 1; fi
