#!/usr/bin/env bash
# The Windows build's network and serial code under Wine against the Linux
# simulators: test-windows-io.sh WINDOWS_BUILD LINUX_BUILD (both built).
#
# Network: the Linux end-to-end test (nodeaddr_net_test) runs its cases
# against nodeaddr.exe instead of the Linux tool, inside network namespaces
# (needs root).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
win=$(realpath "$1")
linux=$(realpath "$2")
status=0

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# stop_server PREFIX: ends the prefix's wineserver, if one runs.
stop_server() { WINEPREFIX=$1 /usr/lib/wine/wineserver -k 2>/dev/null || true; }

echo "== nodeaddr.exe under Wine against nodeaddr-sim, in network namespaces"
# Wine makes a program's sockets in its wineserver, so a program uses the
# network namespace its server was started in. Every namespace therefore
# gets a prefix (and so a server) of its own, copied from one made once, and
# the whole test runs in a namespace made here: nothing of it can reach the
# machine's own adapters.
net_prefixes="$win/wine-netns"
template="$net_prefixes/template"
if [ ! -f "$template/system.reg" ]; then
  mkdir -p "$net_prefixes"
  WINEPREFIX=$template /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
  stop_server "$template"
fi
stop_all() {
  for prefix in "$net_prefixes"/ns-*; do
    [ -d "$prefix" ] || continue
    stop_server "$prefix"
    rm -rf "$prefix"
  done
}
stop_all
trap stop_all EXIT
tool="$win/nodeaddr-under-wine.sh"
# The server stays (-p) for the rest of the test instead of starting anew
# for each call.
cat >"$tool" <<EOF
#!/bin/sh
prefix="$net_prefixes/ns-\$(stat -L -c %i /proc/self/ns/net)"
if [ ! -d "\$prefix" ]; then
  cp -a "$template" "\$prefix.\$\$" && mv -T "\$prefix.\$\$" "\$prefix" 2>/dev/null ||
    rm -rf "\$prefix.\$\$"
fi
if WINEPREFIX="\$prefix" /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1; then
  # A new server starts Wine's services with the first program; they must
  # not inherit (and hold open) the output the test reads.
  "$source_dir/scripts/wine-run.sh" "\$prefix" wineboot </dev/null >/dev/null 2>&1
fi
exec "$source_dir/scripts/wine-run.sh" "\$prefix" "$win/nodeaddr/nodeaddr.exe" "\$@"
EOF
chmod +x "$tool"
# Two cases drive the Linux socket itself, not the tool; they ran with the
# Linux tests already.
NODEADDR_TOOL_UNDER_TEST=$tool unshare -n "$linux/nodeaddr/nodeaddr_net_test" \
  --gtest_filter='-NetworkTest.PerDatagramAdapterSendsAndHearsOnlyThere:NetworkTest.LateAnswersToAnEarlierRequestAreNeverSeen' ||
  status=1
stop_all
trap - EXIT

exit $status
