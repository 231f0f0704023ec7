#!/usr/bin/env bash
# Catalog views benchmark: fills the list view and the tree view with 10,000
# deviceinfo nodes and a plain QTreeWidget with the same texts, in one run
# (Release build, offscreen), and prints each view's time as a multiple of
# the QTreeWidget's. Goals: list at most 1.0, tree at most 1.5.
#
#   bench/catalog_views_bench.sh [BUILD_DIR]     (build/release by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDT_BENCH=ON -DDT_GUI=ON >/dev/null
cmake --build "$build" --target catalog_views_bench -j2 >/dev/null
bench=$(find "$build" -type f -name catalog_views_bench -perm -u+x | head -n 1)

json=$(mktemp)
trap 'rm -f "$json"' EXIT
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$json" 2>/dev/null
python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"]: r["real_time"] for r in runs if r.get("aggregate_name") == "median"}
plain = median["BM_PlainTreeWidget"]
print("QTreeWidget, 10,000 rows: %.1f ms (median of 5)" % plain)
for name, label, goal in [("BM_CatalogList", "list view", 1.0), ("BM_CatalogTree", "tree view", 1.5)]:
    ratio = median[name] / plain
    print("%-9s %.1f ms  %.2f x  %s" % (label, median[name], ratio,
                                          "goal met" if ratio <= goal else "GOAL MISSED"))
PY
