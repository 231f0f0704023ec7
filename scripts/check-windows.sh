#!/usr/bin/env bash
# Checks that the production code outside the *_posix.cc files would compile
# for Windows: every such source is compiled (syntax only) with the mingw-w64
# cross compiler, and none may include a POSIX-only header (mingw-w64 ships a
# few, such as <unistd.h>, which would hide the dependency) or read errno.
# Fails naming each file (and line) that does not pass.
#
# Not checked: *_posix.cc, *_win32.cc and windows/ (the COM servers, which
# include headers widl generates; the Windows build of scripts/test-windows.sh
# compiles those), tests (*_test.cc and the helpers only tests compile), fuzz
# targets, ui/ (Qt), bench/ and testing/. Given files as arguments, checks
# only those of them that the rules above select.
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null; then
  echo "check-windows: $compiler is missing; run scripts/setup.sh" >&2
  exit 1
fi

tracked() { git ls-files --cached --others --exclude-standard -- "$@"; }

# Sources that only dt_add_test and dt_add_fuzzer list: support code of the
# tests, in no program or library.
test_only_sources() {
  tracked 'CMakeLists.txt' '*/CMakeLists.txt' | while read -r list; do
    awk -v dir="$(dirname "$list")" 'BEGIN { RS = ")" }
      {
        gsub(/#[^\n]*/, "")
        if (!match($0, /[A-Za-z_0-9]+[ \t\n]*\([^(]*$/)) next
        call = substr($0, RSTART)
        name = call; sub(/[ \t\n]*\(.*/, "", name)
        kind = (name == "dt_add_test" || name == "dt_add_fuzzer") ? "test" : "build"
        n = split(substr(call, index(call, "(") + 1), words, /[ \t\n]+/)
        for (i = 1; i <= n; i++) if (words[i] ~ /\.cc$/) print kind, dir "/" words[i]
      }' "$list"
  done | while read -r kind path; do
    echo "$kind $(realpath -m --relative-to=. "$path")"
  done | awk '{ kinds[$2] = kinds[$2] " " $1 } END { for (f in kinds) if (kinds[f] !~ /build/) print f }'
}

excluded='(^|/)ui/|(^|/)windows/|^bench/|^testing/|_posix\.(cc|h)$|_win32\.(cc|h)$|_test\.(cc|h)$|_fuzz\.cc$'
test_only=$(test_only_sources | sort)
skip=$(printf '%s\n' "$test_only" "${test_only//.cc/.h}")
candidates() { if [ $# -gt 0 ]; then printf '%s\n' "$@"; else tracked '*.cc' '*.h'; fi; }
mapfile -t files < <(candidates "$@" | grep -Ev "$excluded" | grep -vxFf <(echo "$skip") |
  while read -r f; do [ -f "$f" ] && echo "$f"; done)

if [ ${#files[@]} -eq 0 ]; then
  echo "check-windows: nothing to check"
  exit 0
fi
failed=0

posix_header='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dirent|dlfcn|poll|pwd|grp|termios|spawn|pthread|ifaddrs|netdb|syslog|(sys|arpa|netinet|net)/[a-z_]+)\.h>'
if grep -HnE "$posix_header" "${files[@]}"; then
  echo "check-windows: POSIX headers belong in *_posix.cc files (above)"
  failed=1
fi

# errno is how POSIX calls report a failure; portable code gets a platform
# error as a value (std::error_code: code and text) from the *_posix.cc file
# behind its seam, so that a Windows twin can fill the same value.
errno_use='(^|[^A-Za-z0-9_])errno([^A-Za-z0-9_]|$)|#[[:space:]]*include[[:space:]]*<(cerrno|errno[.]h)>'
if grep -HnE "$errno_use" "${files[@]}" |
  awk -v use="$errno_use" '{
    code = $0; sub(/^[^:]*:[0-9]+:/, "", code); sub(/\/\/.*/, "", code)
    if (code ~ use) { print; found = 1 }
  } END { exit !found }'; then
  echo "check-windows: errno is read only in *_posix.cc files; pass the error on as a value (above)"
  failed=1
fi

# pugixml and CLI11 are header-only for a syntax check, but /usr/include as a
# whole would shadow the cross compiler's C library headers.
headers=$(mktemp -d)
trap 'rm -rf "$headers"' EXIT
ln -s /usr/include/pugixml.hpp /usr/include/pugiconfig.hpp /usr/include/CLI "$headers/"

compile() {
  local out
  if ! out=$("$compiler" -std=c++20 -fsyntax-only -I. -isystem "$headers" "$1" 2>&1); then
    printf 'check-windows: %s does not compile for Windows\n%s\n' "$1" "$(head -n 20 <<<"$out")"
    return 1
  fi
}
export -f compile
export compiler headers
sources=()
for f in "${files[@]}"; do [[ $f == *.cc ]] && sources+=("$f"); done
[ ${#sources[@]} -eq 0 ] || printf '%s\0' "${sources[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c 'compile "$0"' || failed=1

[ "$failed" -eq 0 ] && echo "check-windows: ${#sources[@]} sources compile for Windows"
exit "$failed"
