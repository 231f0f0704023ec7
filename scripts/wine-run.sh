#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine: wine-run.sh PREFIX
# PROGRAM.exe ARGS... The prefix (the Wine "machine") lives in the build
# folder, so a build never touches the user's own ~/.wine; ctest calls this
# for every Windows test binary.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
# No Mono and no Gecko: console programs need neither, and asking for them
# would stop a fresh prefix at an install prompt.
export WINEDLLOVERRIDES="mscoree,mshtml="
exec /usr/lib/wine/wine64 "$@"
