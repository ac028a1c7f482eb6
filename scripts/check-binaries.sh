#!/usr/bin/env bash
# Checks the shipped executables: PE32 i386 / PE32+ x86-64, GUI subsystem, and at load time
# no DLL but the known DLLs of every system since XP (the others, gdiplus, comctl32,
# msimg32, uxtheme and oleacc, are imported on first call from the system folder: a copy
# beside the program must never be loaded in their place), and on first call no DLL but
# those. The 32-bit one must start on the Windows XP family: it imports no routine that those
# systems lack, at load time or on first call, and neither do the C++ run-time libraries
# linked into it.
# The 32-bit one is also reproducible: a second build of the same sources, copied to another
# folder and built in another folder, gives the same bytes, and no folder of this machine
# is named in it (MORVANE_REPRO_CHECK=0 leaves that out; --reproducible checks only that).
# Usage: scripts/check-binaries.sh [--reproducible] EXE...
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SYSTEM_DLLS='^(kernel32|user32|gdi32|comdlg32|ole32|oleaut32|shlwapi|advapi32|shell32|msvcrt|ntdll)\.dll$'
# The DLLs imported on first call, from the system folder (ui/engine/delay_load.cpp): each is
# on every system since XP. A routine imported so obeys the rules below as one imported at
# load time does: a missing one ends the program at its first call.
FIRST_CALL_DLLS='^(gdiplus|comctl32|msimg32|uxtheme|oleacc)\.dll$'
# Routines Windows Vista or later added; a static import of any of them keeps the program
# from starting on Windows XP.
NEWER_THAN_XP='^(UpdateLayeredWindowIndirect|GetTickCount64|DrawThemeTextEx|InitOnce[A-Za-z]*|[A-Za-z]*SRWLock[A-Za-z]*|[A-Za-z]*ConditionVariable[A-Za-z]*|Fls(Alloc|Free|GetValue|SetValue)|LCMapStringEx|GetLocaleInfoEx|CompareStringEx|CreateSymbolicLink[AW]?|GetFinalPathNameByHandle[AW]?|SetProcessDPIAware|ChangeWindowMessageFilter(Ex)?|InterlockedCompareExchange64|GetErrorMode|RegGetValue[AW]|SHGetKnownFolderPath|CancelIoEx|CreateEventEx[AW]|CreateMutexEx[AW]|CreateSemaphoreEx[AW]|InitializeCriticalSectionEx|GetQueuedCompletionStatusEx|SetFileInformationByHandle|GetFileInformationByHandleEx|QueryFullProcessImageName[AW]|IsThreadAFiber|GetCurrentProcessorNumber|DwmExtendFrameIntoClientArea|DwmIsCompositionEnabled|GetThreadId)$'
# The DPI routines of user32 (Vista to Windows 10) and of shcore (8.1), named one by one, and
# any other name that speaks of DPI or scale factors: the program looks each up at run time
# (ui/engine/display_dpi.cpp), so neither build may import one, and neither imports shcore.dll.
DPI_ROUTINES='^(GetDpiForWindow|GetDpiForSystem|GetSystemDpiForProcess|GetDpiFromDpiAwarenessContext|GetSystemMetricsForDpi|SystemParametersInfoForDpi|AdjustWindowRectExForDpi|EnableNonClientDpiScaling|SetProcessDpiAwarenessContext|SetThreadDpiAwarenessContext|GetThreadDpiAwarenessContext|GetWindowDpiAwarenessContext|GetAwarenessFromDpiAwarenessContext|AreDpiAwarenessContextsEqual|IsValidDpiAwarenessContext|GetDpiAwarenessContextForProcess|SetProcessDPIAware|IsProcessDPIAware|SetProcessDpiAwarenessInternal|GetProcessDpiAwarenessInternal|SetThreadDpiHostingBehavior|GetThreadDpiHostingBehavior|GetWindowDpiHostingBehavior|SetDialogDpiChangeBehavior|GetDialogDpiChangeBehavior|SetDialogControlDpiChangeBehavior|GetDialogControlDpiChangeBehavior|LogicalToPhysicalPoint|PhysicalToLogicalPoint|LogicalToPhysicalPointForPerMonitorDPI|PhysicalToLogicalPointForPerMonitorDPI|GetDpiForMonitor|GetProcessDpiAwareness|SetProcessDpiAwareness|GetDpiForShellUIComponent|GetScaleFactorForMonitor|GetScaleFactorForDevice|RegisterScaleChangeNotifications|RevokeScaleChangeNotifications|RegisterScaleChangeEvent|UnregisterScaleChangeEvent|OpenThemeDataForDpi|[A-Za-z]*(Dpi|DPI)[A-Za-z]*|[A-Za-z]*ScaleFactor[A-Za-z]*)$'
fail=0
only_reproducible=0
if [ "${1:-}" = --reproducible ]; then only_reproducible=1; shift; fi

# The DLLs a PE file imports on first call, and their routines: "dll routine" a line ("#N" for
# one imported by ordinal, "-" for a DLL with none). They are read from the file's delay-import
# descriptors, found wherever they lie (the GNU linker leaves the directory entry empty): eight
# 32-bit fields, the first 1 (the others are offsets in the image), naming a ".dll", with an
# address table and a name table in the image.
first_call_imports() {
  local exe=$1 magic sections
  magic=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/^Magic/ {print $2; exit}')
  # The sections with contents, but for debugging data: offset, address, size.
  sections=$(x86_64-w64-mingw32-objdump -h "$exe" | awk '
    $1 ~ /^[0-9]+$/ {size = $3; vma = $4; offset = $6; next}
    size != "" {if ($0 ~ /CONTENTS/ && $0 !~ /DEBUGGING/) print offset, vma, size; size = ""}')
  local base
  base=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/^ImageBase/ {print $2; exit}')
  while read -r offset vma size; do
    [ -n "$offset" ] || continue
    echo "section $((0x$vma - 0x$base)) $((0x$size))"
    od -An -v -tu1 -j "$((0x$offset))" -N "$((0x$size))" "$exe"
  done <<<"$sections" | awk -v wide="$([ "$magic" = 020b ] && echo 1 || echo 0)" '
    $1 == "section" {at = $2; starts[++count] = $2; ends[count] = $2 + $3; next}
    {for (i = 1; i <= NF; i++) byte[at++] = $i}
    function dword(a) {
      if (!((a in byte) && ((a + 3) in byte))) return -1
      return byte[a] + 256 * (byte[a + 1] + 256 * (byte[a + 2] + 256 * byte[a + 3]))
    }
    function text(a,    s, n) {
      s = ""
      for (n = 0; n < 256 && (a in byte) && byte[a] != 0; n++) {
        if (byte[a] < 32 || byte[a] > 126) return ""
        s = s sprintf("%c", byte[a++])
      }
      return (a in byte) ? s : ""
    }
    END {
      step = wide ? 8 : 4
      for (k = 1; k <= count; k++) {
        for (a = starts[k]; a + 32 <= ends[k]; a += 4) {
          if (dword(a) != 1) continue
          dll = text(dword(a + 4))
          if (tolower(dll) !~ /^[a-z0-9_.-]+\.dll$/) continue
          table = dword(a + 16)
          if (dword(dword(a + 12)) < 0 || dword(table) < 0) continue
          named = 0
          for (n = 0; n < 65536; n++) {
            entry = dword(table + n * step)
            high = wide ? dword(table + n * step + 4) : 0
            if (entry < 0 || high < 0 || (entry == 0 && high == 0)) break
            if (wide ? high >= 2147483648 : entry >= 2147483648) {
              print dll, "#" (entry % 65536)
            } else {
              print dll, text(entry + 2)
            }
            named++
          }
          if (!named) print dll, "-"
        }
      }
    }'
}

# The import checks (all of them but with --reproducible).
if [ "$only_reproducible" = 0 ]; then
for exe in "$@"; do
  dump=$(x86_64-w64-mingw32-objdump -p "$exe")
  magic=$(grep -m1 '^Magic' <<<"$dump" | awk '{print $2}')
  subsystem=$(grep -m1 '^Subsystem' <<<"$dump" | awk '{print $2}')
  case "$exe" in
    *i686*) want_magic=010b ;;
    *) want_magic=020b ;;
  esac
  [ "$magic" = "$want_magic" ] || { echo "$exe: PE magic $magic, expected $want_magic"; fail=1; }
  [ "$subsystem" = "00000002" ] || { echo "$exe: subsystem $subsystem, expected 2 (GUI)"; fail=1; }
  while read -r dll; do
    lower=$(tr 'A-Z' 'a-z' <<<"$dll")
    [[ "$lower" =~ $SYSTEM_DLLS ]] || { echo "$exe: imports at load time $dll, which is not a known DLL of every system"; fail=1; }
  done < <(grep 'DLL Name:' <<<"$dump" | awk '{print $3}')
  first_call=$(first_call_imports "$exe")
  while read -r dll; do
    lower=$(tr 'A-Z' 'a-z' <<<"$dll")
    [[ "$lower" =~ $SYSTEM_DLLS || "$lower" =~ $FIRST_CALL_DLLS ]] ||
      { echo "$exe: imports on first call $dll, which is not a DLL of every system since XP"; fail=1; }
  done < <(awk 'NF {print $1}' <<<"$first_call" | sort -u)
  # The routines it imports by name, at load time and on first call.
  names=$(awk '/^\tDLL Name:/ {in_dll=1; next} in_dll && NF >= 3 && $1 ~ /^[0-9a-f]+$/ {print $3}' <<<"$dump"
    awk '$2 != "-" && $2 !~ /^#/ {print $2}' <<<"$first_call")
  dpi=$(grep -E "$DPI_ROUTINES" <<<"$names" | sort -u | tr '\n' ' ' || true)
  [ -z "$dpi" ] || { echo "$exe: imports DPI routines (look them up at run time): $dpi"; fail=1; }
  if grep -qi 'DLL Name: *shcore\.dll' <<<"$dump" || grep -qi '^shcore\.dll ' <<<"$first_call"; then
    echo "$exe: imports shcore.dll, which systems before Windows 8.1 lack"
    fail=1
  fi
  if [ "$want_magic" = 010b ]; then
    newer=$(grep -E "$NEWER_THAN_XP" <<<"$names" | sort -u | tr '\n' ' ' || true)
    [ -z "$newer" ] || { echo "$exe: imports what Windows XP lacks: $newer"; fail=1; }
  fi
  echo "$exe: $(file -b "$exe" | cut -d, -f1), imports: $(grep 'DLL Name:' <<<"$dump" | awk '{print $3}' | tr '\n' ' ')""on first call: $(awk 'NF {print $1}' <<<"$first_call" | sort -u | tr '\n' ' ')"
done

# The C++ run time, the GCC support libraries and the thread library
# of the 32-bit tool chain: none may reference such a routine either.
CXX32=${MORVANE_CXX32:-i686-w64-mingw32-g++-posix}
if command -v "$CXX32" >/dev/null 2>&1; then
  for lib in libstdc++.a libgcc.a libgcc_eh.a libmingwex.a libmingw32.a libmoldname.a libwinpthread.a; do
    path=$("$CXX32" -print-file-name="$lib")
    [ -f "$path" ] || continue
    # Undefined imports look like __imp__Name@N in the 32-bit libraries.
    newer=$(i686-w64-mingw32-nm -u "$path" 2>/dev/null | awk '{print $NF}' | sed -nE 's/^__imp__([A-Za-z0-9_]+)(@[0-9]+)?$/\1/p' |
      grep -E "$NEWER_THAN_XP" | sort -u | tr '\n' ' ' || true)
    # The thread library's GetTickCount64 goes through the program's own import slot
    # (app/tick_count_import.cpp); the exe's import list above shows that it took.
    [ "$lib" = libwinpthread.a ] && newer=${newer//GetTickCount64 /}
    [ -z "$newer" ] || { echo "$CXX32 $lib references what Windows XP lacks: $newer"; fail=1; }
  done
fi
fi  # the import checks

# Reproducibility of the shipped exe. The second tree is kept between runs (build/repro), so
# only what changed since is built again there; its sources are copied with their times, so
# an unchanged file is not compiled again.
reproduce() {
  local exe=$1 tree
  tree=$(cd "$(dirname "$exe")" && pwd)
  [ -f "$tree/CMakeCache.txt" ] || { echo "$exe: not in a CMake build folder, reproducibility not checked"; return 0; }
  local type toolchain
  type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$tree/CMakeCache.txt")
  toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$tree/CMakeCache.txt")
  local copy=$ROOT/build/repro/source second=$ROOT/build/repro/i686
  rm -rf "$copy"
  mkdir -p "$copy"
  (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard -- CMakeLists.txt cmake app ui res |
    xargs -0 tar -cf - --no-recursion) | tar -C "$copy" -xf -
  # The same tool chain file, the copy's (the cache may hold it relative to the checkout).
  case "$toolchain" in /*) toolchain=${toolchain/#$ROOT/$copy} ;; *) toolchain=$copy/$toolchain ;; esac
  local start=$SECONDS
  cmake -S "$copy" -B "$second" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE="$type" -DMORVANE_BUILD_TESTS=OFF >/dev/null
  cmake --build "$second" --target Morvane -j "${JOBS:-$(nproc)}" >/dev/null
  if cmp -s "$exe" "$second/Morvane.exe"; then
    echo "$exe: reproducible (a second build in another folder, $((SECONDS - start)) s, gives the same bytes)"
  else
    echo "$exe: NOT reproducible: a second build in $second differs in $(cmp -l "$exe" "$second/Morvane.exe" 2>/dev/null | wc -l) bytes"
    cmp -l "$exe" "$second/Morvane.exe" 2>&1 | head -n 5 | sed 's/^/  /'
    fail=1
  fi
  local named
  named=$(strings -a "$exe" | grep -F -e "$ROOT" -e "$tree" | head -n 3 || true)
  [ -z "$named" ] || { echo "$exe: names a folder of this machine: $named"; fail=1; }
}
if [ "${MORVANE_REPRO_CHECK:-1}" != 0 ]; then
  for exe in "$@"; do
    case "$exe" in *i686*) reproduce "$exe" ;; esac
  done
fi
exit $fail
