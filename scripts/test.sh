#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test. Fails on a failing test and on any sanitizer report,
# including reports from child processes that a test started, when the
# portable code does not compile for Windows (scripts/check-windows.sh, which
# covers the Qt code too), when the Windows build or one of its tests under
# Wine fails (scripts/test-windows.sh), and when an install or the Debian
# package is not whole (scripts/test-install.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDT_SANITIZE=ON -DDT_BENCH=OFF >/dev/null
cmake --build "$build"

logs="$build/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=$?
./scripts/check-windows.sh || status=1
DT_LINUX_BUILD="$build" ./scripts/test-windows.sh || status=1
# Install, package, desktop entries, manual pages and the host SDK, from a
# Release build of their own.
./scripts/test-install.sh || status=1

if [ -n "$(ls -A "$logs")" ]; then
  echo "Sanitizer reports:"
  for f in "$logs"/*; do echo "== $f"; cat "$f"; done
  status=1
fi
exit $status
