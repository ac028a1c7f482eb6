#!/usr/bin/env bash
# The binary check passes a small GUI program that imports only what Windows XP has, and
# fails, naming the routine, on one that imports a DPI routine of user32 or shcore, or
# anything from shcore.dll. Each row builds a program that calls one routine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# build <arch> <name> <routine> <argument bytes> <library>: a GUI program in <arch>/<name>.exe
# that calls the routine (none for "-").
build() {
  local arch=$1 name=$2 routine=$3 bytes=$4 lib=$5 params="void" args=""
  mkdir -p "$work/$arch"
  if [ "$routine" != - ]; then
    local count=$((bytes / 4)) i
    [ "$arch" = x86_64 ] && count=$bytes
    params="" args=""
    for ((i = 0; i < count; i++)); do
      params+="${params:+, }int"
      args+="${args:+, }0"
    done
    [ -n "$params" ] || params=void
  fi
  {
    echo '#include <windows.h>'
    [ "$routine" = - ] || echo "__declspec(dllimport) int __stdcall $routine($params);"
    echo 'int WINAPI WinMain(HINSTANCE a, HINSTANCE b, LPSTR c, int d) {'
    echo '  (void)a; (void)b; (void)c; (void)d;'
    [ "$routine" = - ] || echo "  return $routine($args);"
    echo '  return GetTickCount() == 0;'
    echo '}'
  } >"$work/$name.c"
  "$arch-w64-mingw32-gcc" -O1 -mwindows -D_WIN32_WINNT=0x0501 "$work/$name.c" -o "$work/$arch/$name.exe" \
    ${lib:+-l$lib}
}

failures=0
# run <name> <arch> <expected: pass or text of the failure>
expect() {
  local name=$1 arch=$2 want=$3 out status=0
  out=$(MORVANE_REPRO_CHECK=0 bash "$root/scripts/check-binaries.sh" "$work/$arch/$name.exe" 2>&1) || status=$?
  if [ "$want" = pass ]; then
    [ "$status" = 0 ] || { echo "FAIL: $name ($arch) should pass:"; echo "$out"; failures=$((failures + 1)); }
  elif [ "$status" = 0 ] || ! grep -qF -- "$want" <<<"$out"; then
    echo "FAIL: $name ($arch) should fail with \"$want\":"
    echo "$out"
    failures=$((failures + 1))
  fi
}

build i686 plain - 0 ""
expect plain i686 pass
build x86_64 plain - 0 ""
expect plain x86_64 pass
# arch | routine | argument bytes (x86_64: argument count) | library | the failure's text
rows=(
  "i686|GetDpiForWindow|4|user32|GetDpiForWindow"
  "i686|GetSystemMetricsForDpi|8|user32|GetSystemMetricsForDpi"
  "i686|SetProcessDpiAwarenessContext|4|user32|SetProcessDpiAwarenessContext"
  "i686|SetThreadDpiAwarenessContext|4|user32|SetThreadDpiAwarenessContext"
  "i686|AdjustWindowRectExForDpi|20|user32|AdjustWindowRectExForDpi"
  "i686|SetProcessDPIAware|0|user32|SetProcessDPIAware"
  "i686|GetDpiForMonitor|16|shcore|GetDpiForMonitor"
  "i686|SetProcessDpiAwareness|4|shcore|SetProcessDpiAwareness"
  "i686|GetScaleFactorForMonitor|8|shcore|shcore.dll"
  "x86_64|GetDpiForWindow|1|user32|GetDpiForWindow"
  "x86_64|GetDpiForMonitor|4|shcore|shcore.dll"
)
for row in "${rows[@]}"; do
  IFS='|' read -r arch routine bytes lib want <<<"$row"
  build "$arch" "$routine" "$routine" "$bytes" "$lib"
  expect "$routine" "$arch" "$want"
done
[ "$failures" = 0 ] || exit 1
echo "check-binaries: the plain programs pass, ${#rows[@]} DPI imports fail"
