#!/usr/bin/env bash
# The COM servers of the Windows build as a host uses them, under Wine:
# registration and its removal read back from the registry, a VBScript host
# of the catalog compared with the Linux devicecatalog tool, and the C++
# client (type libraries, calls by name and through the virtual table,
# callbacks, memory over many calls, DllCanUnloadNow).
#   scripts/test-com.sh [WINDOWS_BUILD] [LINUX_BUILD]
# WINDOWS_BUILD (default build/windows, as scripts/test-windows.sh makes it)
# is configured with the x86_64 mingw-w64 toolchain; its 32-bit twin
# (WINDOWS_BUILD-i686) is configured here when missing; LINUX_BUILD
# (default build/asan) gives par2ztt and devicecatalog.
set -euo pipefail
cd "$(dirname "$0")/.."
win=${1:-build/windows}
linux=${2:-build/asan}

[[ -f $win/CMakeCache.txt ]] ||
  cmake -S . -B "$win" -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$win" -j8 --target DeviceCatalog NodeAddr com_client_test
# A 32-bit host loads only a 32-bit server: that variant must build too
# (this Wine runs 64-bit programs only, so it is not run).
win32=$win-i686
[[ -f $win32/CMakeCache.txt ]] ||
  cmake -S . -B "$win32" -G Ninja --toolchain cmake/mingw-w64-i686.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$win32" -j8 --target DeviceCatalog NodeAddr com_client_test
[[ -f $linux/CMakeCache.txt ]] ||
  cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDT_SANITIZE=ON -DDT_BENCH=OFF >/dev/null
cmake --build "$linux" -j8 --target par2ztt par2zte devicecatalog
win=$(realpath "$win")
linux=$(realpath "$linux")

export WINEPREFIX=$win/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
scratch=$win/com-test
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
windows_path() { echo "Z:${1//\//\\}"; }
# Wine's programs end their lines with CR LF. Their output goes through a
# file, not a pipe: the Wine services a program may start inherit its
# handles and would keep a pipe open long after the program ended.
# Wine now and then fails to start a program at all ("Application could not
# be started"): that is Wine's own failure, not the server's, so such a start
# is tried once more.
run() {
  local status attempt
  for attempt in 1 2; do
    status=0
    "$wine" "$@" >"$scratch/wine-output.txt" 2>&1 || status=$?
    grep -q 'could not be started' "$scratch/wine-output.txt" || break
  done
  tr -d '\r' <"$scratch/wine-output.txt"
  return $status
}

dc_dll=$(windows_path "$win/devicecatalog/DeviceCatalog.dll")
na_dll=$(windows_path "$win/nodeaddr/windows/NodeAddr.dll")
dc_clsid='{004C5BBD-620A-49B7-8374-6C095939C08C}'
dc_libid='{04386CC8-DA86-4A56-819E-7B7390172797}'
na_clsid='{CDC4A614-A710-4FB0-BD1A-83FFFD0E22AF}'
na_libid='{F445187E-5C13-4467-BB0A-134BBBCC23BB}'
na_appid='{559FF28F-BD0B-4494-A651-41D1A8A1C65F}'

# Every key a registration writes, with what must stand in it.
dc_keys=(
  "HKCR\\ORNDeviceCatalog5.CatalogInterface\\CLSID|(Default)    REG_SZ    $dc_clsid"
  "HKCR\\CLSID\\$dc_clsid|(Default)    REG_SZ    ORNDeviceCatalog5.CatalogInterface"
  "HKCR\\CLSID\\$dc_clsid\\ProgID|(Default)    REG_SZ    ORNDeviceCatalog5.CatalogInterface"
  "HKCR\\CLSID\\$dc_clsid\\InprocServer32|(Default)    REG_SZ    $dc_dll"
  "HKCR\\CLSID\\$dc_clsid\\InprocServer32|ThreadingModel    REG_SZ    Apartment"
  "HKCR\\TypeLib\\$dc_libid\\1.0|(Default)    REG_SZ    DeviceCatalog"
)
na_keys=(
  "HKCR\\AppID\\$na_appid|(Default)    REG_SZ    NodeAddr"
  "HKCR\\AppID\\NodeAddr.DLL|AppID    REG_SZ    $na_appid"
  "HKCR\\NodeAddr.NodeAddrIntf.1|(Default)    REG_SZ    NodeAddrIntf Class"
  "HKCR\\NodeAddr.NodeAddrIntf.1\\CLSID|(Default)    REG_SZ    $na_clsid"
  "HKCR\\NodeAddr.NodeAddrIntf|(Default)    REG_SZ    NodeAddrIntf Class"
  "HKCR\\NodeAddr.NodeAddrIntf\\CLSID|(Default)    REG_SZ    $na_clsid"
  "HKCR\\NodeAddr.NodeAddrIntf\\CurVer|(Default)    REG_SZ    NodeAddr.NodeAddrIntf.1"
  "HKCR\\CLSID\\$na_clsid|(Default)    REG_SZ    NodeAddrIntf Class"
  "HKCR\\CLSID\\$na_clsid|AppID    REG_SZ    $na_appid"
  "HKCR\\CLSID\\$na_clsid\\ProgID|(Default)    REG_SZ    NodeAddr.NodeAddrIntf.1"
  "HKCR\\CLSID\\$na_clsid\\VersionIndependentProgID|(Default)    REG_SZ    NodeAddr.NodeAddrIntf"
  "HKCR\\CLSID\\$na_clsid\\Programmable|"
  "HKCR\\CLSID\\$na_clsid\\InprocServer32|(Default)    REG_SZ    $na_dll"
  "HKCR\\CLSID\\$na_clsid\\InprocServer32|ThreadingModel    REG_SZ    Apartment"
  "HKCR\\CLSID\\$na_clsid\\TypeLib|(Default)    REG_SZ    $na_libid"
  "HKCR\\TypeLib\\$na_libid\\1.0|(Default)    REG_SZ    NodeAddr"
)

check_registered() {
  for entry in "$@"; do
    key=${entry%%|*}
    line=${entry#*|}
    out=$(run reg query "$key" 2>/dev/null) || { fail "missing key $key"; continue; }
    [[ -z $line ]] || grep -qF -- "    $line" <<<"$out" || fail "$key lacks '$line'"
  done
}
check_removed() {
  for entry in "$@"; do
    key=${entry%%|*}
    if run reg query "$key" >/dev/null 2>&1; then fail "key $key left after regsvr32 /u"; fi
  done
}

# A run that stops half-way leaves nothing registered behind.
unregister_all() {
  for dll in "$dc_dll" "$na_dll"; do "$wine" regsvr32 /s /u "$dll" >/dev/null 2>&1 || true; done
}
trap unregister_all EXIT

echo "== regsvr32"
for dll in "$dc_dll" "$na_dll"; do
  run regsvr32 /s "$dll" || fail "regsvr32 $dll exited with $?"
done
check_registered "${dc_keys[@]}" "${na_keys[@]}"
# The keys the scripts keep at removal must stay.
run reg query "HKCR\\CLSID" >"$scratch/clsid.txt" 2>&1 || fail "HKCR\\CLSID is gone (exit $?)"

echo "== VBScript host beside devicecatalog query"
# One tools root with templates from par2ztt, copied once for each side so
# that neither reads the other's cache.
root=$scratch/root
cp -r examples "$root"
for par in "$root"/ParFiles/*.par; do
  VADAVURADIZA=$root "$linux/par2ztt/par2ztt" "$par" "$root/Config/conversion.xml" \
    "$root/Configurations" >/dev/null
done
cp -r "$root/Catalog" "$scratch/linux-catalog"
cp -r "$root/Catalog" "$scratch/wine-catalog"
"$linux/devicecatalog/devicecatalog" query --no-cache "$scratch/linux-catalog" '//deviceinfo/@*' |
  sed -n 's|^ *<attribute name="\(.*\)" value="\(.*\)" />$|\1=\2|p' |
  sed 's/&quot;/"/g; s/&lt;/</g; s/&gt;/>/g; s/&apos;/'"'"'/g; s/&amp;/\&/g' >"$scratch/linux.txt"
wine_catalog=$(windows_path "$scratch/wine-catalog")
run cscript //nologo "$(windows_path "$PWD/devicecatalog/windows/catalog_host.vbs")" \
  "$wine_catalog" >"$scratch/vbscript.txt" || fail "cscript exited with $?"
cat "$scratch/vbscript.txt"
grep -vE '^[A-Za-z_][A-Za-z_0-9]*=' "$scratch/vbscript.txt" >"$scratch/vbscript-report.txt" || true
grep -E '^[A-Za-z_][A-Za-z_0-9]*=' "$scratch/vbscript.txt" >"$scratch/vbscript-attributes.txt" || true
diff -u "$scratch/linux.txt" "$scratch/vbscript-attributes.txt" ||
  fail "the VBScript host's attributes differ from devicecatalog query"
[[ -s $scratch/linux.txt ]] || fail "devicecatalog query found no deviceinfo attributes"
count=$(grep -c '^id=' "$scratch/linux.txt")
cat >"$scratch/expected-report.txt" <<EXPECTED
Init: 1
GetCatalogPath: $wine_catalog
deviceinfo nodes: $count
walked: $count
For Each: $count, nodes(0): deviceinfo
first: deviceinfo type 1 parent device children 2
selectSingleNode: $(grep -m1 '^name=' "$scratch/linux.txt" | cut -d= -f2-)
past the end is Nothing: True
invalid XPath is Nothing: True
Behaviour: 0
Behaviour after put: 1040
Behaviour after SetBehaviour 0: 0
Select: 'Select' is not available: the catalog dialog is not part of this build
ResetCache: True
ResetCache again: False
after the catalog: $(grep -m1 '^name=' "$scratch/linux.txt" | cut -d= -f2-)
EXPECTED
diff -u "$scratch/expected-report.txt" "$scratch/vbscript-report.txt" ||
  fail "the VBScript host's report differs"

echo "== C++ client"
cp -r "$root/Catalog" "$scratch/client-catalog"
DT_COM_CATALOG=$(windows_path "$scratch/client-catalog") \
  run "$win/automation/com/com_client_test.exe" || fail "com_client_test exited with $?"

echo "== regsvr32 /u"
for dll in "$dc_dll" "$na_dll"; do
  run regsvr32 /s /u "$dll" || fail "regsvr32 /u $dll exited with $?"
done
check_removed "${dc_keys[@]}" "${na_keys[@]}" "HKCR\\TypeLib\\$dc_libid" "HKCR\\TypeLib\\$na_libid"
for kept in "HKCR\\CLSID" "HKCR\\AppID"; do
  run reg query "$kept" >/dev/null 2>&1 || fail "$kept is gone after regsvr32 /u"
done

if ((failures > 0)); then
  echo "test-com: $failures failure(s)"
  exit 1
fi
echo "test-com: all passed"
