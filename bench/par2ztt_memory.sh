#!/usr/bin/env bash
# Peak memory of par2ztt at scale: generates parameter files of 10,000,
# 100,000 and 200,000 parameters in both generator shapes (gen-par) and
# reports the peak resident set of one par2ztt run on each (GNU time's
# maximum resident set size), in MiB and in KiB per parameter. Peak memory
# hardly varies from run to run, so one run each is enough; the program runs
# in turn with a second build when one is given, for a before and after
# comparison (both must write the same template: cmp checks it).
#
#   bench/par2ztt_memory.sh [BUILD_DIR] [OTHER_PAR2ZTT]
#     BUILD_DIR      Release build folder (default build/release)
#     OTHER_PAR2ZTT  another par2ztt binary to measure beside it
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
other=${2:-}
[ -x /usr/bin/time ] || { echo "/usr/bin/time missing: run scripts/setup.sh" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDT_BENCH=ON -DDT_GUI=OFF >/dev/null
cmake --build "$build" --target gen-par par2ztt >/dev/null
gen="$build/bench/gen-par"
programs=("$build/par2ztt/par2ztt")
labels=("this build")
if [ -n "$other" ]; then
  programs+=("$other")
  labels+=("$other")
fi

work="$(cd "$build" && pwd)/par2ztt-memory"
rm -rf "$work"
mkdir -p "$work"

# Peak resident set in KiB of par2ztt $1 on file $2, writing into folder $3.
peak_kib() {
  mkdir -p "$3"
  /usr/bin/time -f '%M' -o "$work/rss" "$1" "$2" "$3/" /nodeletecache >/dev/null
  cat "$work/rss"
}

printf '%-8s %8s  %-40s %9s %11s\n' shape params program "peak MiB" "KiB/param"
for shape in ordered spread; do
  shape_flag=()
  [ "$shape" = ordered ] && shape_flag=(--ordered)
  for n in 10000 100000 200000; do
    par="$work/drive_$n.par"
    "$gen" "${shape_flag[@]}" "$n" "$par"
    for i in "${!programs[@]}"; do
      kib=$(peak_kib "${programs[$i]}" "$par" "$work/out_$i")
      awk -v s="$shape" -v n="$n" -v p="${labels[$i]}" -v k="$kib" \
        'BEGIN {printf "%-8s %8d  %-40s %9.1f %11.2f\n", s, n, p, k / 1024, k / n}'
    done
    if [ -n "$other" ]; then
      cmp "$work/out_0/drive_$n.ztt" "$work/out_1/drive_$n.ztt" ||
        { echo "the two programs wrote different templates" >&2; exit 1; }
    fi
    rm -f "$par"
  done
done
