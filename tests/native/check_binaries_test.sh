#!/usr/bin/env bash
# The binary check passes a small GUI program that imports only what Windows XP has, and
# fails, naming the routine, on one that imports a DPI routine of user32 or shcore, or
# anything from shcore.dll; so too where the routine is imported on first call, through a
# library made as the build makes its own (cmake/make_delay_import.cmake), and where such a
# DLL is not one of every system. Each row builds a program that calls one routine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The import library of <dll> for <arch> whose routines are imported on first call, made as the
# build makes its own; its path.
first_call_library() {
  local arch=$1 dll=$2 decorated=OFF
  [ "$arch" = i686 ] && decorated=ON
  local output=$work/$arch/lib${dll}_delayed.a
  if [ ! -f "$output" ]; then
    cmake -DNM="$arch-w64-mingw32-nm" -DDLLTOOL="$arch-w64-mingw32-dlltool" -DOBJCOPY="$arch-w64-mingw32-objcopy" \
      -DIMPORT_LIBRARY="$("$arch-w64-mingw32-gcc" -print-file-name="lib$dll.a")" -DDLL="$dll.dll" \
      -DSTDCALL_DECORATION=$decorated -DDEF="$work/$arch/$dll.def" -DOUTPUT="$output" \
      -P "$root/cmake/make_delay_import.cmake" >/dev/null
  fi
  echo "$output"
}

# build <arch> <name> <routine> <argument bytes> <library>: a GUI program in <arch>/<name>.exe
# that calls the routine (none for "-"); a library "first-call:<dll>" imports it on first call.
build() {
  local arch=$1 name=$2 routine=$3 bytes=$4 lib=$5 params="void" args="" linked=()
  mkdir -p "$work/$arch"
  case "$lib" in
    first-call:*) linked=("$(first_call_library "$arch" "${lib#first-call:}")") ;;
    ?*) linked=("-l$lib") ;;
  esac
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
    # The helper the first-call thunks jump to (the program's own resolves the routine).
    [[ "$lib" != first-call:* ]] || echo 'void* __stdcall __delayLoadHelper2(void* dll, void** slot) { (void)dll; return *slot; }'
    echo 'int WINAPI WinMain(HINSTANCE a, HINSTANCE b, LPSTR c, int d) {'
    echo '  (void)a; (void)b; (void)c; (void)d;'
    [ "$routine" = - ] || echo "  return $routine($args);"
    echo '  return GetTickCount() == 0;'
    echo '}'
  } >"$work/$name.c"
  "$arch-w64-mingw32-gcc" -O1 -mwindows -D_WIN32_WINNT=0x0501 "$work/$name.c" -o "$work/$arch/$name.exe" \
    "${linked[@]}"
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
  # Imported on first call: the same rules, and the DLL must be one of every system since XP.
  "i686|DrawThemeTextEx|36|first-call:uxtheme|DrawThemeTextEx"
  "i686|GetDpiForWindow|4|first-call:user32|GetDpiForWindow"
  "i686|DwmIsCompositionEnabled|4|first-call:dwmapi|dwmapi.dll"
  "x86_64|GetDpiForMonitor|4|first-call:shcore|shcore.dll"
)
for row in "${rows[@]}"; do
  IFS='|' read -r arch routine bytes lib want <<<"$row"
  name=$routine${lib:+-${lib//:/-}}
  build "$arch" "$name" "$routine" "$bytes" "$lib"
  expect "$name" "$arch" "$want"
done
# A routine XP has, imported on first call from a DLL the program takes so, passes.
build i686 first-call-xp OpenThemeData 8 first-call:uxtheme
expect first-call-xp i686 pass
[ "$failures" = 0 ] || exit 1
echo "check-binaries: the plain programs pass, ${#rows[@]} imports fail"
