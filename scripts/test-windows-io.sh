#!/usr/bin/env bash
# The Windows build's network and serial code under Wine against the Linux
# simulators: test-windows-io.sh WINDOWS_BUILD LINUX_BUILD (both built).
#
# Network: the Linux end-to-end test (nodeaddr_net_test) runs its cases
# against nodeaddr.exe instead of the Linux tool, inside network namespaces.
# Serial: kld58-download.exe downloads the examples' files through COM1 into
# kld58-sim on a pseudo-terminal, at every rate, and says what the Linux
# tool says. Both need root (namespaces).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
win=$(realpath "$1")
linux=$(realpath "$2")
status=0
if [ "${3:-}" != --serial-inside ]; then
  cmake --build "$linux" -j"$(nproc)" --target nodeaddr_net_test nodeaddr nodeaddr-sim kld58-sim \
    kld58-download >/dev/null
fi

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# stop_server PREFIX: ends the prefix's wineserver, if one runs.
stop_server() { WINEPREFIX=$1 /usr/lib/wine/wineserver -k 2>/dev/null || true; }

# serial_downloads: run by this script inside a mount namespace of its own.
# Wine links COMn to every serial device it finds, and its server opens the
# devices: here the machine's serial devices are the null device, so that
# neither can reach one, and COM1 leads to the simulator's pseudo-terminal.
serial_downloads() {
  for device in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/ttyAMA*; do
    if [ -e "$device" ]; then mount --bind /dev/null "$device"; fi
  done
  local prefix="$win/wine-serial" firmware="$source_dir/examples/Firmware"
  stop_server "$prefix"
  if [ ! -f "$prefix/system.reg" ]; then
    WINEPREFIX=$prefix /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
  fi
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 || true
  WINEPREFIX=$prefix /usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
  local files=(--yes --boot Boots_ne.sre --loader Apu_ne.sre --firmware Firmware_demo.sre)
  local failed=0
  cd "$firmware"
  for baud in 9600 19200 38400 57600 115200; do
    local out="$win/serial-$baud"
    # download linux|windows: that tool against a new simulator; its output
    # in $out.linux or $out.windows.
    download() {
      "$linux/downloader/sim/kld58-sim" --once --expect-boot Boots_ne.sre >"$out.sim" 2>&1 &
      local sim=$! pty=""
      for _ in $(seq 50); do
        pty=$(head -1 "$out.sim")
        [ -n "$pty" ] && break
        sleep 0.1
      done
      if [[ "$pty" != /dev/pts/* ]]; then
        echo "test-windows-io: kld58-sim gave no pseudo-terminal: $pty"
        kill "$sim" 2>/dev/null || true
        return 1
      fi
      local run=(timeout 120 "$linux/downloader/kld58-download" --port "$pty")
      if [ "$1" = windows ]; then
        # COM1 leads to the simulator's terminal, checked just before the start.
        ln -sfn "$pty" "$prefix/dosdevices/com1"
        if [ "$(readlink "$prefix/dosdevices/com1")" != "$pty" ]; then
          echo "test-windows-io: COM1 does not lead to $pty"
          kill "$sim" 2>/dev/null || true
          return 1
        fi
        run=(timeout 120 "$source_dir/scripts/wine-run.sh" "$prefix"
          "$win/downloader/kld58-download.exe" --port COM1)
      fi
      "${run[@]}" --baud "$baud" "${files[@]}" >"$out.$1" 2>&1 || echo "exit code $?" >>"$out.$1"
      wait "$sim" || echo "kld58-sim exit code $?" >>"$out.$1"
    }
    download linux
    download windows
    sed -i 's/\r$//' "$out.windows"
    if ! diff -u "$out.linux" "$out.windows" || ! grep -q "All done" "$out.windows"; then
      echo "test-windows-io: the download at $baud baud differs on Windows (above) or did not end in All done"
      cat "$out.windows"
      failed=1
    fi
  done
  stop_server "$prefix"
  return $failed
}
if [ "${3:-}" = --serial-inside ]; then
  serial_downloads
  exit
fi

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
network_cases() {
  NODEADDR_TOOL_UNDER_TEST=$tool unshare -n "$linux/nodeaddr/nodeaddr_net_test" \
    --gtest_filter='-NetworkTest.PerDatagramAdapterSendsAndHearsOnlyThere:NetworkTest.LateAnswersToAnEarlierRequestAreNeverSeen'
}
# As with the Windows test binaries, a start that Wine fails now and then
# gets one more try: the cases run again, and a case that fails twice fails.
if ! network_cases; then
  echo "test-windows-io: the network cases once more"
  network_cases || status=1
fi
stop_all
trap - EXIT

echo "== kld58-download.exe under Wine through COM1 to kld58-sim"
if unshare -m "$0" "$win" "$linux" --serial-inside; then
  echo "test-windows-io: the downloads through COM1 end in All done, as on Linux"
else
  status=1
fi

exit $status
