#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them.
#   scripts/fuzz.sh TARGET [SECONDS] [extra libFuzzer flags]
# The corpus grows in build/fuzz/corpus/TARGET; crashes land in build/fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDT_FUZZ=ON -DDT_GUI=OFF -DDT_BENCH=OFF >/dev/null
cmake --build "$build" --target "$target"

corpus="$build/corpus/$target"
mkdir -p "$corpus" "$build/crashes"
seeds=()
for d in "$(find . -path ./build -prune -o -type d -name "${target}_seeds" -print)"; do
  [ -n "$d" ] && seeds+=("$d")
done
bin=$(find "$build" -type f -name "$target" -perm -u+x | head -n 1)
exec "$bin" -max_total_time="$seconds" -artifact_prefix="$build/crashes/" "$@" "$corpus" "${seeds[@]}"
