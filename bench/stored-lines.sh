#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The memory a stored line costs: scripts of 2 and 10 million "i+" lines after a label (so that
# every line stays within reach of a jump and is kept), run by orsel-run under /usr/bin/time -v.
# Prints the peak resident set size and, per line, what it costs beyond the one-line script's
# peak. Runs under an address-space limit so that a regression cannot exhaust the machine.
#   bash bench/stored-lines.sh [build/bin/orsel-run] [limit in KiB, 12000000]
set -eu
runner=${1:-build/bin/orsel-run}
limit=${2:-12000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

peak() {  # peak FILE: the peak resident set size in KiB of running it
  (ulimit -v "$limit"; /usr/bin/time -v "$runner" "$1" 2>&1 >/dev/null) |
    awk -F': ' '/Maximum resident set size/ {print $2}'
}
printf '#top\ni+\n' > "$work/one.osl"
base=$(peak "$work/one.osl")
echo "one line: peak ${base} KiB"
for lines in 2000000 10000000; do
  { echo '#top'; yes 'i+' | head -n "$lines"; } > "$work/lines.osl"
  kib=$(peak "$work/lines.osl")
  awk -v l="$lines" -v k="$kib" -v b="$base" -v s="$(stat -c %s "$work/lines.osl")" 'BEGIN {
    printf "%d lines (%d bytes of script): peak %d KiB, %.1f bytes a line beyond the one-line run\n",
           l, s, k, (k - b) * 1024 / l }'
done
