#!/usr/bin/env bash
# Checks what a user gets from an install and from the Debian package, in a
# Release build folder of its own (build/install):
#   - the package: its control fields, its file list against what the install
#     rules copy, lintian, and that the packaged programs start;
#   - the desktop entries (desktop-file-validate, their commands and icons) and
#     every manual page (man -l, without warnings);
#   - a tools root installed with --prefix: the programs through its bin/
#     links convert the examples, and examples/host, as installed, builds
#     against it with find_package and prints the catalog's devices as
#     `devicecatalog query` selects them.
# Fails naming what is wrong. Run by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/install
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0
fail() {
  echo "test-install: $*" >&2
  failed=1
}

configure() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDT_BENCH=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DDT_INSTALL_LAYOUT="$1" >/dev/null
}

# The programs and libraries every install must hold.
programs=(par2ztt par2zte par-info devicecatalog kld58-download kld58-sim nodeaddr nodeaddr-sim
  KLD58_Downloader par2zttW)
libraries=(libDeviceCatalog.so libNodeAddr.so)
dialogs=(KLD58_Downloader par2zttW)

# ---- The Debian package (system layout) ----------------------------------
configure system
# Quiet when it builds; the compiler's words when it does not.
if ! build_log=$(cmake --build "$build" --target installables 2>&1); then
  printf '%s\n' "$build_log"
  echo "test-install: the install build failed (above)" >&2
  exit 1
fi
rm -f "$build"/drivetools_*.deb
(cd "$build" && cpack -G DEB) >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(echo "$build"/drivetools_*.deb)
[ -f "$deb" ] || { echo "test-install: cpack made no package" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^project(DriveTools VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(field Package)" = drivetools ] || fail "package name is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "package version '$(field Version)', project $version"
[ -n "$(field Maintainer)" ] || fail "the package has no maintainer"
# Computed from the binaries: the C library and Qt are among them.
for dep in libc6 libstdc++6 libpugixml1v5 libqt6widgets6; do
  grep -qw "$dep" <<<"$(field Depends)" || fail "Depends lacks $dep: $(field Depends)"
done
grep -q 'export VADAVURADIZA=/opt/drivetools' <<<"$(field Description)" ||
  fail "the description does not say to set VADAVURADIZA"

# The package holds exactly what the install rules copy.
DESTDIR="$scratch/staged" cmake --install "$build" --prefix / >/dev/null
listing() { (cd "$1" && find . -mindepth 1 \( -type f -o -type l \) | sort); }
diff <(listing "$scratch/staged") <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort) ||
  fail "the package's files differ from the install's (above: < install, > package)"
dpkg-deb -x "$deb" "$scratch/pkg"
pkg="$scratch/pkg"
for p in "${programs[@]}"; do
  [ -x "$pkg/opt/drivetools/ConversionTools/$p" ] || fail "package: no program $p"
  [ "$(readlink "$pkg/usr/bin/$p")" = "/opt/drivetools/ConversionTools/$p" ] ||
    fail "package: /usr/bin/$p does not link to /opt/drivetools/ConversionTools/$p"
  [ -f "$pkg/usr/share/man/man1/$p.1.gz" ] || fail "package: no manual page $p.1"
  # Stripped and installed, each still starts (the catalog tool loads its
  # library through $ORIGIN).
  QT_QPA_PLATFORM=offscreen "$pkg/opt/drivetools/ConversionTools/$p" --help >/dev/null 2>&1 ||
    fail "package: $p --help fails"
done
for l in "${libraries[@]}"; do
  [ -f "$pkg/opt/drivetools/ConversionTools/$l" ] || fail "package: no library $l"
done
for f in opt/drivetools/Catalog opt/drivetools/Config usr/share/doc/drivetools/copyright \
  usr/share/doc/drivetools/changelog.gz usr/share/doc/drivetools/examples/host/catalog_host.cc \
  opt/drivetools/include/DriveTools/host/dispatch.h \
  opt/drivetools/include/DriveTools/automation/object_factory.h \
  opt/drivetools/lib/cmake/DriveTools/DriveToolsConfig.cmake \
  opt/drivetools/lib/cmake/DriveTools/DriveToolsConfigVersion.cmake; do
  [ -e "$pkg/$f" ] || fail "package: no /$f"
done
# Every header a host includes from host/ is installed.
for h in host/*.h; do
  [ -f "$pkg/opt/drivetools/include/DriveTools/$h" ] || fail "package: header $h missing"
done
# lintian warns that it runs as root, which the test machine does.
lintian_out=$(lintian --fail-on error "$deb" 2>&1) || fail "lintian reports errors:"
grep -v 'running with root privileges' <<<"$lintian_out" >&2 || true

# ---- Desktop entries and manual pages ------------------------------------
for d in "${dialogs[@]}"; do
  entry="$pkg/usr/share/applications/$d.desktop"
  desktop-file-validate "$entry" || fail "$d.desktop is not valid (above)"
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -L "$pkg/usr/bin/$exec" ] || fail "$d.desktop runs '$exec', which is not in /usr/bin"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  find "$pkg/usr/share/icons/hicolor" -name "$icon.*" | grep -q . ||
    fail "$d.desktop names icon '$icon', which is not installed"
done
for page in "$pkg"/usr/share/man/man1/*.1.gz; do
  name=$(basename "$page" .1.gz)
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/man.err") ||
    fail "man -l $name.1 fails"
  [ -s "$scratch/man.err" ] && fail "man -l $name.1 warns: $(cat "$scratch/man.err")"
  grep -q "^NAME" <<<"$text" && grep -qE "^ +$name +- " <<<"$text" ||
    fail "$name.1 has no NAME section naming $name"
done

# ---- A tools root installed with --prefix (root layout) ------------------
configure root
root="$scratch/root"
cmake --install "$build" --prefix "$root" >/dev/null
for p in "${programs[@]}"; do
  [ "$(readlink "$root/bin/$p")" = "../ConversionTools/$p" ] || fail "root: bin/$p is no link"
done
# The examples, as installed, with the catalog filled by the installed converters
# found on PATH.
cp -r "$root/share/doc/drivetools/examples/." "$root/"
export VADAVURADIZA="$root"
mkdir "$root/Configurations"
for par in "$root"/ParFiles/*.par; do
  PATH="$root/bin:$PATH" par2ztt "$par" "$root/Config/conversion.xml" "$root/Configurations" \
    >/dev/null || fail "par2ztt on the PATH failed on $par"
done

# The host example is built from the installed copy, finding only the
# installed SDK.
host_build="$scratch/host-build"
cmake -S "$root/share/doc/drivetools/examples/host" -B "$host_build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$root" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null ||
  fail "examples/host does not configure against the installed SDK"
cmake --build "$host_build" >/dev/null || fail "examples/host does not build"
grep -q "^DriveTools_DIR:PATH=$root/lib/cmake/DriveTools$" "$host_build/CMakeCache.txt" ||
  fail "examples/host found another DriveTools: $(grep '^DriveTools_DIR' "$host_build/CMakeCache.txt")"

# The package's version is checked: a host that needs the next major version
# does not take this one.
mkdir "$scratch/next-major"
printf '%s\n' 'cmake_minimum_required(VERSION 3.25)' 'project(NextMajor CXX)' \
  "find_package(DriveTools ${version%%.*}.0 CONFIG REQUIRED)" >"$scratch/next-major/CMakeLists.txt"
cmake -S "$scratch/next-major" -B "$scratch/next-major/build" -DCMAKE_PREFIX_PATH="$root" \
  >/dev/null 2>&1 || fail "a host asking for DriveTools ${version%%.*}.0 does not find it"
sed -i "s/DriveTools ${version%%.*}.0/DriveTools $((${version%%.*} + 1)).0/" \
  "$scratch/next-major/CMakeLists.txt"
cmake -S "$scratch/next-major" -B "$scratch/next-major/build2" -DCMAKE_PREFIX_PATH="$root" \
  >/dev/null 2>&1 && fail "a host asking for DriveTools $((${version%%.*} + 1)).0 took $version"

# What the host prints, one device version a line, against the tool's query.
"$host_build/catalog-host" >"$scratch/host.out" 2>"$scratch/host.err" ||
  fail "catalog-host failed: $(cat "$scratch/host.err")"
"$root/bin/devicecatalog" query "$root/Catalog" //deviceinfo | grep '<deviceinfo ' |
  while read -r line; do
    attr() { sed -n "s/.* $1=\"\([^\"]*\)\".*/\1/p" <<<"$line"; }
    printf '%s\t%s\t%s\t%s\n' "$(attr name)" "$(attr version)" "$(attr devicetype)" \
      "$(attr template)"
  done >"$scratch/query.out"
[ -s "$scratch/query.out" ] || fail "devicecatalog query found no devices in the examples"
diff "$scratch/query.out" "$scratch/host.out" ||
  fail "catalog-host prints other devices than devicecatalog query (above: < query, > host)"
grep -q "NodeAddr.NodeAddrIntf.1 Init answered 1" "$scratch/host.err" ||
  fail "catalog-host did not reach the NodeAddr object: $(cat "$scratch/host.err")"

[ "$failed" -eq 0 ] && echo "test-install: package ($(stat -c %s "$deb") bytes), desktop entries," \
  "manual pages and the host SDK pass"
exit "$failed"
