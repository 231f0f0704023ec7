#!/usr/bin/env bash
# Installs the Debian packages the suite needs, only those that are missing.
# apt-get update runs only when something must be installed, so a machine that
# already has everything is not touched.
set -euo pipefail

packages=(
  g++ clang libclang-rt-14-dev cmake ninja-build ccache pkg-config
  libpugixml-dev libcli11-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-utils iproute2 time strace srecord
  help2man dpkg-dev file lintian desktop-file-utils man-db
  # The Windows cross build (64- and 32-bit), its GoogleTest sources, and
  # Wine to run its programs and tests.
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools googletest
  wine wine64
  # The IDL files widl imports for the COM servers' type libraries.
  libwine-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
