#!/usr/bin/env bash
# Catalog reload benchmark. For catalogs of 5,000 and 40,000 templates (made
# by gen-catalog, 100 templates a category, loaded once so that the cache and
# its fingerprint exist) times, in one run each, a reload from the cache
# (which checks every file the build read) beside parsing the cache file and
# examining each file of the catalog folder once, the least a reload that
# checks every file must do (stat by path, and the cheaper stat relative to
# a listed folder, which the reload itself uses). Prints the medians of 5
# repetitions and the ratios; goal: at most 1.1. Also counts the stat calls of one reload by the
# devicecatalog tool (strace, when installed): one per file is the goal.
#
#   bench/catalog_reload_bench.sh [BUILD_DIR]     (build/release by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDT_BENCH=ON >/dev/null
cmake --build "$build" --target gen-catalog catalog_reload_bench devicecatalog -j4 >/dev/null
gen=$(find "$build" -type f -name gen-catalog -perm -u+x | head -n 1)
bench=$(find "$build" -type f -name catalog_reload_bench -perm -u+x | head -n 1)
tool=$(find "$build" -type f -name devicecatalog -perm -u+x | head -n 1)

work="$(cd "$build" && pwd)/catalog-reload-bench"
json="$work/bench.json"
for templates in 5000 40000; do
  rm -rf "$work"
  mkdir -p "$work"
  catalog="$work/Catalog"
  "$gen" "$catalog" $((templates / 100)) 100 >/dev/null
  "$tool" load "$catalog" >/dev/null
  files=$(find "$catalog" -type f ! -name 'ZTCatalog.*' ! -name '.*' | wc -l)
  "$bench" "$catalog" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$json" 2>/dev/null
  python3 - "$json" "$templates" "$files" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"].split("/")[0]: r["real_time"] for r in runs if r.get("aggregate_name") == "median"}
reload = median["BM_ReloadFromCache"]
print("%s templates, %s files (median of 5)" % (format(int(sys.argv[2]), ","), format(int(sys.argv[3]), ",")))
print("  reload from the cache                                   %8.1f ms" % reload)
for name, label in [("BM_ParseCacheAndStatEachFile", "parse the cache + one stat of each file by path"),
                    ("BM_ParseCacheAndStatEachFileInItsFolder", "parse the cache + list folders, one stat each file")]:
    ratio = reload / median[name]
    print("  %-55s %8.1f ms  ratio %.2f  %s" % (label, median[name], ratio,
                                                "goal met" if ratio <= 1.1 else "GOAL MISSED"))
PY
  if command -v strace >/dev/null; then
    strace -f -qq -c -o "$work/strace" -e trace=stat,lstat,fstat,newfstatat,statx \
      "$tool" load "$catalog" >/dev/null
    stats=$(awk '$NF == "total" {print $4}' "$work/strace")
    echo "  stat calls of one reload by the tool    ${stats:-0} for $files files"
  fi
done
rm -rf "$work"
