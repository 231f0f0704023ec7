#!/usr/bin/env bash
# par2ztt scale benchmark. Generates parameter files of 10,000 and 100,000
# parameters (gen-par, by default in the ordered shape: as many SEQ and
# MENUPOS records as half the parameters over 200 menus) and times, side by
# side in one run, whole processes taken in turn (A B C A B C ...):
#   A  par2ztt on 10,000 parameters
#   B  par2ztt on 100,000 parameters
#   C  xmllint --noout of the template B wrote
# Each figure is the median of RUNS rounds after one warm-up round, as wall
# seconds and as cpu seconds (user + system). Goals: B/A at most 12 and B/C
# at most 1.5. With OTHER set to another par2ztt binary (an older build),
# it runs on both files in the same rounds (D on 10,000, E on 100,000
# parameters), for a before and after comparison under the same load.
#
#   bench/par2ztt_bench.sh [BUILD_DIR] [SHAPE]
#     BUILD_DIR  Release build folder (default build/release)
#     SHAPE      ordered (default) or spread
#     RUNS=5     rounds counted
#     OTHER=     another par2ztt to time beside this one
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
shape=${2:-ordered}
runs=${RUNS:-5}
case "$shape" in
  ordered) shape_flag=(--ordered) ;;
  spread) shape_flag=() ;;
  *) echo "SHAPE must be ordered or spread, got \"$shape\"" >&2; exit 2 ;;
esac
command -v xmllint >/dev/null || { echo "xmllint missing: run scripts/setup.sh" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDT_BENCH=ON -DDT_GUI=OFF >/dev/null
cmake --build "$build" --target gen-par par2ztt >/dev/null
gen="$build/bench/gen-par"
par2ztt="$build/par2ztt/par2ztt"

work="$(cd "$build" && pwd)/par2ztt-bench"
rm -rf "$work"
mkdir -p "$work/out"
for n in 10000 100000; do
  "$gen" "${shape_flag[@]}" "$n" "$work/drive_$n.par"
  "$par2ztt" "$work/drive_$n.par" "$work/out/" /nodeletecache >"$work/convert_$n.log"
  [ -f "$work/out/drive_$n.ztt" ] || { cat "$work/convert_$n.log" >&2; exit 1; }
done
template="$work/out/drive_100000.ztt"
echo "shape: $shape; templates: $(stat -c %s "$work/out/drive_10000.ztt") and" \
  "$(stat -c %s "$template") bytes"

commands=(
  "$par2ztt $work/drive_10000.par $work/out/ /nodeletecache"
  "$par2ztt $work/drive_100000.par $work/out/ /nodeletecache"
  "xmllint --noout $template"
)
labels=("par2ztt, 10,000 parameters" "par2ztt, 100,000 parameters" "xmllint --noout, 100,000")
if [ -n "${OTHER:-}" ]; then
  mkdir -p "$work/other"
  commands+=("$OTHER $work/drive_10000.par $work/other/ /nodeletecache"
    "$OTHER $work/drive_100000.par $work/other/ /nodeletecache")
  labels+=("other par2ztt, 10,000" "other par2ztt, 100,000")
fi

# One line "wall user system" per run of command $1 into times_$1.
TIMEFORMAT='%3R %3U %3S'
run() {
  # shellcheck disable=SC2086  # the command lines hold no blanks but between words
  { time ${commands[$1]} >/dev/null 2>&1; } 2>>"$work/times_$1"
}
for i in "${!commands[@]}"; do
  run "$i"
  : >"$work/times_$i"  # the warm-up round is not counted
done
if [ -n "${OTHER:-}" ]; then
  for n in 10000 100000; do
    cmp "$work/out/drive_$n.ztt" "$work/other/drive_$n.ztt" ||
      { echo "the other par2ztt wrote a different template" >&2; exit 1; }
  done
fi
for _ in $(seq "$runs"); do
  for i in "${!commands[@]}"; do run "$i"; done
done

# Median of column $2 (1 wall, 2 cpu) of command $1's runs.
median() {
  awk -v c="$2" '{print c == 1 ? $1 : $2 + $3}' "$work/times_$1" | sort -g |
    awk '{a[NR] = $1} END {printf "%.3f", a[int((NR + 1) / 2)]}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
verdict() { awk -v r="$1" -v g="$2" 'BEGIN {print (r <= g ? "goal met" : "GOAL MISSED")}'; }

echo "runs per figure: $runs (median), taken in turn"
printf '%-34s %9s %9s\n' "" "wall s" "cpu s"
for i in "${!commands[@]}"; do
  printf '%-34s %9s %9s\n' "${labels[$i]}" "$(median "$i" 1)" "$(median "$i" 2)"
done
for column in 1 2; do
  name=$([ "$column" -eq 1 ] && echo wall || echo cpu)
  scale=$(ratio "$(median 1 "$column")" "$(median 0 "$column")")
  versus=$(ratio "$(median 1 "$column")" "$(median 2 "$column")")
  printf '%-34s %9s   %s\n' "$name: 100,000 / 10,000" "$scale" "$(verdict "$scale" 12)"
  printf '%-34s %9s   %s\n' "$name: 100,000 / xmllint" "$versus" "$(verdict "$versus" 1.5)"
  if [ -n "${OTHER:-}" ]; then
    printf '%-34s %9s\n' "$name: other 100,000 / 10,000" \
      "$(ratio "$(median 4 "$column")" "$(median 3 "$column")")"
  fi
done
