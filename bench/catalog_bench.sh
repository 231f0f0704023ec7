#!/usr/bin/env bash
# Catalog scale benchmark. Generates a catalog of 10,000 templates in 100
# categories and, in one run, times
#   1. `devicecatalog load --no-cache DIR` against `xmllint --noout` over the
#      same template files (one xmllint process per batch of files), and
#   2. a reload from the cache against `xmllint --noout` of the cache file.
# Each time is the median of RUNS runs (hyperfine when installed). Goal: both
# ratios at most 1.5.
#
#   bench/catalog_bench.sh [BUILD_DIR]     (RUNS=5 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
runs=${RUNS:-5}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDT_BENCH=ON -DDT_GUI=OFF >/dev/null
cmake --build "$build" --target gen-catalog devicecatalog >/dev/null
gen=$(find "$build" -type f -name gen-catalog -perm -u+x | head -n 1)
tool=$(find "$build" -type f -name devicecatalog -perm -u+x | head -n 1)
command -v xmllint >/dev/null || { echo "xmllint missing: run scripts/setup.sh" >&2; exit 1; }

work="$(cd "$build" && pwd)/catalog-bench"
catalog="$work/Catalog"
rm -rf "$work"
mkdir -p "$work"
"$gen" "$catalog"
find "$catalog" -name '*.ztt' -print0 | sort -z >"$work/templates"
echo "templates: $(tr -cd '\0' <"$work/templates" | wc -c), bytes: $(xargs -0 cat <"$work/templates" | wc -c)"

source bench/timing.sh
verdict() { awk -v r="$1" 'BEGIN {print (r <= 1.5 ? "goal met" : "GOAL MISSED")}'; }

build_cmd="$(q "$tool") load --no-cache $(q "$catalog")"
xmllint_templates_cmd="xargs -0 -n 2000 xmllint --noout < $(q "$work/templates")"
reload_cmd="$(q "$tool") load $(q "$catalog")"
cache=$(q "$catalog/ZTCatalog.XML")
xmllint_cache_cmd="xmllint --noout $cache"

echo "== devicecatalog: $tool"
"$tool" load --no-cache "$catalog"
build_time=$(median "$build_cmd")
xml_templates_time=$(median "$xmllint_templates_cmd")

"$tool" load "$catalog" >/dev/null  # writes the cache
[ -f "$catalog/ZTCatalog.XML" ] || { echo "no cache file was written" >&2; exit 1; }
echo "cache bytes: $(stat -c %s "$catalog/ZTCatalog.XML")"
reload_time=$(median "$reload_cmd")
xml_cache_time=$(median "$xmllint_cache_cmd")

build_ratio=$(ratio "$build_time" "$xml_templates_time")
reload_ratio=$(ratio "$reload_time" "$xml_cache_time")
echo
echo "runs per figure: $runs (median)"
printf '%-44s %8ss\n' "devicecatalog load --no-cache (build)" "$build_time"
printf '%-44s %8ss\n' "xmllint --noout over the templates" "$xml_templates_time"
printf '%-44s %8s   %s\n' "ratio build / xmllint" "$build_ratio" "$(verdict "$build_ratio")"
printf '%-44s %8ss\n' "devicecatalog load (reload from cache)" "$reload_time"
printf '%-44s %8ss\n' "xmllint --noout of the cache file" "$xml_cache_time"
printf '%-44s %8s   %s\n' "ratio reload / xmllint" "$reload_ratio" "$(verdict "$reload_ratio")"
