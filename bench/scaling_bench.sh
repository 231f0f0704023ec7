#!/usr/bin/env bash
# Inputs whose cost used to grow with the square of their size, each at
# 10,000 and 100,000 (see gen-scaling), timed in one run:
#   defines   devicecatalog load --no-cache of a template with N interleaved #DEFINEs
#   versions  devicecatalog load --no-cache of one device in N versions
#   deepxml   devicecatalog query of a template nesting N elements
#   deepmenu  par-info of a parameter file whose menus are N deep
# Each time is the median of RUNS runs; goal: 100,000 at most 12 x 10,000.
#
#   bench/scaling_bench.sh [BUILD_DIR]     (RUNS=3 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
runs=${RUNS:-3}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDT_BENCH=ON -DDT_GUI=OFF >/dev/null
cmake --build "$build" --target gen-scaling devicecatalog DeviceCatalog par-info >/dev/null
find_program() { find "$build" -type f -name "$1" -perm -u+x | head -n 1; }
gen=$(find_program gen-scaling)
tool=$(find_program devicecatalog)
parinfo=$(find_program par-info)

work="$(cd "$build" && pwd)/scaling-bench"
rm -rf "$work"
mkdir -p "$work"
source bench/timing.sh

command_for() {  # KIND N -> the command to time
  local input="$work/$1-$2"
  case $1 in
    defines | versions) echo "$(q "$tool") load --no-cache $(q "$input")" ;;
    deepxml) echo "$(q "$tool") query --no-cache $(q "$input") //deviceinfo" ;;
    deepmenu) echo "$(q "$parinfo") $(q "$input.par")" ;;
  esac
}

printf '%-10s %10s %10s %8s\n' input "10,000" "100,000" ratio
for kind in defines versions deepxml deepmenu; do
  for n in 10000 100000; do
    if [ "$kind" = deepmenu ]; then "$gen" "$kind" "$n" "$work/$kind-$n.par"; else "$gen" "$kind" "$n" "$work/$kind-$n"; fi
  done
  small=$(median "$(command_for "$kind" 10000)")
  large=$(median "$(command_for "$kind" 100000)")
  r=$(ratio "$large" "$small")
  printf '%-10s %9ss %9ss %8s  %s\n' "$kind" "$small" "$large" "$r" \
    "$(awk -v r="$r" 'BEGIN {print (r <= 12 ? "goal met" : "GOAL MISSED")}')"
done
echo "output bytes, deepmenu 100,000: $("$parinfo" "$work/deepmenu-100000.par" | wc -c)"
echo "output bytes, deepxml 100,000: $("$tool" query --no-cache "$work/deepxml-100000" //deviceinfo | wc -c)"
