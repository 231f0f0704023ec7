#!/usr/bin/env bash
# Builds the suite for Windows with the mingw-w64 cross compilers and runs
# every Windows test binary under Wine (ctest, through scripts/wine-run.sh),
# then the converters' chain on the shipped examples on both systems: on
# Windows par2ztt.exe (with the tools root as a Windows path) writes the
# templates and starts par2zte.exe, devicecatalog.exe loads and queries the
# catalog; the outputs and the files written must be those of the Linux
# programs. Also builds (without running) the 32-bit DeviceCatalog.dll.
# Fails when a build, a test or the comparison fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

build=build/windows
build32=build/windows-i686
linux_build=${DT_LINUX_BUILD:-build/asan}
jobs=$(nproc)

# configure FOLDER TOOLCHAIN: the toolchain counts only for a new folder.
configure() {
  local toolchain=()
  [ -f "$1/CMakeCache.txt" ] || toolchain=(--toolchain "$2")
  cmake -S . -B "$1" -G Ninja "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
}

echo "== Windows build ($build)"
configure "$build" cmake/mingw-w64-x86_64.cmake
cmake --build "$build" -j"$jobs"
echo "== 32-bit Windows build of DeviceCatalog.dll ($build32)"
configure "$build32" cmake/mingw-w64-i686.cmake
cmake --build "$build32" -j"$jobs" --target DeviceCatalog

# One Wine prefix in the build folder, made once; one wineserver kept for
# the whole run instead of one per program.
export WINEPREFIX="$source_dir/$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== Making the Wine prefix $WINEPREFIX"
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
fi
# (An already running server for the prefix is kept.)
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
# The prefix's own services come up with the first program; a test binary
# started while they still do can hang on its way out. wineboot waits for
# them.
/usr/lib/wine/wine64 wineboot >/dev/null 2>&1

status=0
echo "== Windows tests under Wine"
# A binary that still hangs on its way out (as one did before wineboot above),
# or that Wine failed to start at all (it ends at once with no output), is
# started once more, so such a hiccup of Wine costs time, not the run; a test
# that fails twice fails the run.
ctest --test-dir "$build" --output-on-failure -j"$jobs" --repeat until-pass:2 || status=1

# Ctrl+C during a store: Wine turns a SIGINT into the console's Ctrl+C, and
# the control handler must remove the guarded temporary file. (Wine cannot
# send the event from a Windows program, so the Windows test binaries leave
# this case out.)
echo "== Ctrl+C removes the temporary file of an interrupted store"
guarded="$source_dir/$build/interrupted.ztt.tmp"
rm -f "$guarded"
/usr/lib/wine/wine64 "$build/testing/process_probe.exe" store "Z:${guarded//\//\\}" \
  >"$build/interrupted.out" 2>&1 &
probe=$!
for _ in $(seq 100); do grep -q ready "$build/interrupted.out" && break; sleep 0.1; done
kill -INT "$probe"
wait "$probe" || true
if ! grep -q ready "$build/interrupted.out" || [ -e "$guarded" ]; then
  echo "test-windows: the temporary file outlived Ctrl+C"
  cat "$build/interrupted.out"
  status=1
else
  echo "test-windows: Ctrl+C removed the temporary file"
fi

# chain ROOT WINDOWS_ROOT RUN... : the examples converted and catalogued in
# the tools root ROOT (WINDOWS_ROOT: the same as the programs see it), with
# RUN before each program; prints what the programs said.
chain() {
  local root=$1 as_seen=$2 sep=$3 ext=$4
  shift 4
  local tools="$root/ConversionTools"
  mkdir -p "$root/Configurations"
  for par in "$root"/ParFiles/*.par; do
    local name
    name=$(basename "$par")
    echo "-- $name"
    VADAVURADIZA="$as_seen" "$@" "$tools/par2ztt$ext" "$as_seen${sep}ParFiles${sep}$name" \
      "$as_seen${sep}Config${sep}conversion.xml" "$as_seen${sep}Configurations" 2>&1 ||
      echo "par2ztt exit code $?"
  done
  echo "-- devicecatalog load"
  "$@" "$tools/devicecatalog$ext" load "$as_seen${sep}Catalog" 2>&1 || echo "exit code $?"
  echo "-- devicecatalog query"
  "$@" "$tools/devicecatalog$ext" query "$as_seen${sep}Catalog" \
    "//deviceinfo[@isDefaultVersion='1']" 2>&1 || echo "exit code $?"
  echo "-- files written"
  (cd "$root" && find Catalog Configurations -iname '*.ztt' -o -name '*.orx' | sort |
    while read -r f; do echo "$f $(sed 's|\\|/|g' "$f" | md5sum | cut -c1-32)"; done)
}

# The same text whatever the system: the tools root in either form becomes
# ROOT, separators "/", and the build times in the banners go. (Paths the
# programs write, such as a configuration's template reference, use the
# system's separator, so the files are compared with "/" as well.)
normalise() {
  sed -e "s|$2|ROOT|g" -e "s|$1|ROOT|g" -e 's|\\|/|g' -e 's|(Build: [^)]*)|(Build)|'
}

# lay_out BUILD ROOT EXT LIBRARY: a tools root made of a copy of the examples
# and the chain's programs of BUILD in its ConversionTools/, where par2ztt
# looks for par2zte and devicecatalog for its library.
lay_out() {
  rm -rf "$2"
  cp -r examples "$2"
  mkdir -p "$2/ConversionTools"
  cp "$1/par2ztt/par2ztt$3" "$1/par2zte/par2zte$3" "$1/devicecatalog/devicecatalog$3" \
    "$1/devicecatalog/$4" "$2/ConversionTools/"
}

echo "== The examples' chain on Windows and on Linux"
if [ ! -f "$linux_build/build.ninja" ]; then
  cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDT_SANITIZE=ON \
    -DDT_BENCH=OFF >/dev/null
fi
cmake --build "$linux_build" -j"$jobs" --target par2ztt par2zte devicecatalog DeviceCatalog >/dev/null
chains="$source_dir/$build/chain"
rm -rf "$chains"
mkdir -p "$chains"
win_root="$chains/windows" linux_root="$chains/linux"
lay_out "$build" "$win_root" .exe DeviceCatalog.dll
lay_out "$linux_build" "$linux_root" "" libDeviceCatalog.so
win_seen="Z:${win_root//\//\\}"
# Wine starts programs in the current folder as Z:\..., like the tools root.
(cd "$win_root" && chain "$win_root" "$win_seen" '\' .exe /usr/lib/wine/wine64) |
  normalise "${win_seen//\\/\\\\}" "$win_root" >"$chains/windows.txt"
(cd "$linux_root" && chain "$linux_root" "$linux_root" / "" env) |
  normalise "$linux_root" "$linux_root" >"$chains/linux.txt"
if ! diff -u "$chains/linux.txt" "$chains/windows.txt"; then
  echo "test-windows: the chain on Windows differs from Linux (above)"
  status=1
elif ! grep -q '<deviceinfo ' "$chains/windows.txt"; then
  echo "test-windows: the catalog query listed no devices"
  cat "$chains/windows.txt"
  status=1
else
  echo "test-windows: the chain gives the same output and files on Windows as on Linux"
fi

# ---- The COM servers (scripts/test-com.sh): registration read back from the
# registry, a VBScript host beside the Linux tool, the C++ client; also builds
# their 32-bit variant.
echo "== COM servers under Wine"
./scripts/test-com.sh "$build" "$linux_build" || status=1
./scripts/test-windows-io.sh "$build" "$linux_build" || status=1
exit $status
