#!/usr/bin/env bash
# Downloads a generated 512 KiB firmware through the drive simulator, which
# takes the wire time of 115200 baud for every byte, and prints the total
# download time beside the wire time of all bytes that crossed the line
# (10 bits a byte, both directions) and their ratio.
#   bench/downloader_bench.sh [BUILD_DIR] [ADAPTER]   (defaults: build, 0)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
adapter=${2:-0}
bin="$build/downloader"
gen=$(find "$build" -name downloader_gen -type f -perm -u+x | head -n 1)
for program in "$bin/kld58-download" "$bin/kld58-sim" "$gen"; do
  [ -x "$program" ] || { echo "missing $program: build kld58-download kld58-sim downloader_gen" >&2; exit 2; }
done

work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$gen" "$work"
"$bin/kld58-sim" --once --baud 115200 >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 100); do
  [ -s "$work/sim.out" ] && break
  sleep 0.05
done
device=$(head -n 1 "$work/sim.out")

start=$(date +%s.%N)
"$bin/kld58-download" --port "$device" --baud 115200 --adapter "$adapter" --yes --stats \
  --boot "$work/boot.sre" --loader "$work/loader.sre" --firmware "$work/firmware.sre" \
  >"$work/download.out" 2>"$work/download.err" || {
  echo "download failed:" >&2
  cat "$work/download.out" "$work/download.err" >&2
  exit 1
}
end=$(date +%s.%N)
wait "$sim_pid" || { echo "simulator reported a fault:" >&2; cat "$work/sim.err" >&2; exit 1; }
sim_pid=

stats=$(grep '^stats:' "$work/download.err")
sent=$(sed -E 's/.*sent=([0-9]+).*/\1/' <<<"$stats")
received=$(sed -E 's/.*received=([0-9]+).*/\1/' <<<"$stats")
seconds=$(sed -E 's/.*seconds=([0-9.]+).*/\1/' <<<"$stats")
awk -v s="$sent" -v r="$received" -v t="$seconds" -v a="$start" -v b="$end" -v m="$adapter" 'BEGIN {
  wire = (s + r) * 10 / 115200
  printf "adapter mode      %d\n", m
  printf "bytes sent        %d\n", s
  printf "bytes received    %d\n", r
  printf "wire time         %.3f s (115200 baud, 10 bits a byte)\n", wire
  printf "download time     %.3f s (power prompt confirmed to \"All done\")\n", t
  printf "ratio             %.3f (goal <= 1.10)\n", t / wire
  printf "process time      %.3f s (start to exit, file loading included)\n", b - a
}'
