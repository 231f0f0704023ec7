#!/usr/bin/env bash
# First paint of the catalog dialog on a catalog of 10,000 devices (100
# categories of 100 devices in 4 versions, 40,000 templates). In one run it
# times, on Qt's offscreen platform:
#   1. `devicecatalog load DIR`: the reload from the cache, which every
#      dialog run below starts with;
#   2. `devicecatalog select --screenshot` in query mode: the dialog filled
#      with all 10,000 default versions, painted once and saved;
#   3. the same in display mode: the category tree filled and painted.
# The dialog's first paint is (2) or (3) minus (1). Each time is the median
# of RUNS runs (hyperfine when installed).
#
#   bench/catalog_dialog_bench.sh [BUILD_DIR]     (RUNS=5 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${RUNS:-5}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDT_BENCH=ON -DDT_GUI=ON >/dev/null
cmake --build "$build" --target gen-catalog devicecatalog -j2 >/dev/null
gen=$(find "$build" -type f -name gen-catalog -perm -u+x | head -n 1)
tool=$(find "$build" -type f -name devicecatalog -perm -u+x | head -n 1)

work="$(cd "$build" && pwd)/catalog-dialog-bench"
catalog="$work/Catalog"
if [ ! -f "$catalog/ZTCatalog.XML" ]; then
  rm -rf "$work"
  mkdir -p "$work"
  "$gen" "$catalog" 100 400 1
  "$tool" load "$catalog" >/dev/null  # builds and writes the cache
fi
export QT_QPA_PLATFORM=offscreen
devices=$("$tool" query "$catalog" "//deviceinfo[@isDefaultVersion='1']/@id" | grep -c '<attribute')
echo "devices: $devices, versions: $("$tool" query "$catalog" "//deviceinfo/@id" | grep -c '<attribute')"

source bench/timing.sh
shot="$work/shot.png"
reload_time=$(median "$(q "$tool") load $(q "$catalog")")
query_time=$(median "$(q "$tool") select --mode 4 --screenshot $(q "$shot") $(q "$catalog")")
display_time=$(median "$(q "$tool") select --mode 1 --screenshot $(q "$shot") $(q "$catalog")")

echo
echo "runs per figure: $runs (median)"
printf '%-52s %8ss\n' "devicecatalog load (reload from cache)" "$reload_time"
printf '%-52s %8ss\n' "select, query mode, 10,000 rows, first paint" "$query_time"
printf '%-52s %8ss\n' "select, display mode, category tree, first paint" "$display_time"
printf '%-52s %8ss\n' "dialog first paint, query mode (minus the reload)" \
  "$(awk -v a="$query_time" -v b="$reload_time" 'BEGIN {printf "%.3f", a - b}')"
printf '%-52s %8ss\n' "dialog first paint, display mode (minus the reload)" \
  "$(awk -v a="$display_time" -v b="$reload_time" 'BEGIN {printf "%.3f", a - b}')"
