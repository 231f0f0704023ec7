#!/usr/bin/env bash
# The suite's main job on the shipped examples: builds the converters, lays
# out a tools root under build/demo (a copy of examples/ plus the installed
# programs) and converts every example parameter file into the example
# catalog, driven by the example conversion configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

build=build/release
demo="$PWD/build/demo"

echo "== Building (Release) in $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDT_BENCH=OFF -DDT_GUI=ON >/dev/null
# Every program of the suite and what installs with it (the tests are built
# by scripts/test.sh).
cmake --build "$build" --target installables

echo "== Laying out the tools root $demo"
rm -rf "$demo"
cp -r examples "$demo"
cmake --install "$build" --prefix "$demo" >/dev/null

export VADAVURADIZA="$demo"
mkdir -p "$demo/Configurations"

echo "== Converting the example parameter files"
status=0
for par in "$demo"/ParFiles/*.par; do
  echo
  echo "-- $par"
  "$demo/ConversionTools/par2ztt" "$par" "$demo/Config/conversion.xml" "$demo/Configurations" || {
    echo "par2ztt failed with exit code $?"
    status=1
  }
done

echo
echo "== Templates in the catalog ($demo/Catalog)"
(cd "$demo/Catalog" && find . -iname '*.ztt' | sort)
echo "== Device configurations ($demo/Configurations)"
(cd "$demo/Configurations" && find . -name '*.orx' | sort)

echo
echo "== Loading the catalog ($demo/Catalog)"
catalog_tool="$demo/ConversionTools/devicecatalog"
"$catalog_tool" load "$demo/Catalog" || status=1
echo "== Devices in the catalog (default versions)"
"$catalog_tool" query "$demo/Catalog" "//deviceinfo[@isDefaultVersion='1']" |
  grep '<deviceinfo ' | while read -r line; do
    attr() { sed -n "s/.* $1=\"\([^\"]*\)\".*/\1/p" <<<"$line"; }
    printf '  %-22s version %-24s %s\n' "$(attr name)" "$(attr version)" "$(attr template)"
  done

echo
echo "== The converter front end (a dialog; the demo does not start it)"
echo "  VADAVURADIZA=\"$demo\" \"$demo/ConversionTools/par2zttW\""
echo "  then pick $demo/ParFiles/<file>.par, $demo/Config/conversion.xml and"
echo "  $demo/Configurations, and press Convert (docs/par2zttw.md)."

exit $status
