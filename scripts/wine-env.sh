# Sourced by the project's scripts: a project-local 64-bit Wine prefix with the Chinese
# (GBK) ANSI code page, a CJK font standing in for "宋体", and an X display.
# Usage: source scripts/wine-env.sh; wine_prefix_ready; wine_display_ready; wine_keep_alive
# shellcheck shell=bash

MORVANE_ROOT=${MORVANE_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export MORVANE_ROOT
# Which Wine runs the programs; each has its own prefix:
#   8   the host's Wine 8, 64-bit programs (the default);
#   32  Wine 8 of the project's Debian 12 userland in its classic 32-bit-capable layout, which
#       runs the shipped 32-bit programs, natively or under qemu-i386 (scripts/wine32);
#   10  Wine 10 of the project's Debian 13 userland, 64-bit programs.
MORVANE_WINE=${MORVANE_WINE:-8}
# A prefix that this file chose for another Wine is not this Wine's.
if [ -n "${MORVANE_PREFIX_WINE:-}" ] && [ "$MORVANE_PREFIX_WINE" != "$MORVANE_WINE" ]; then
  unset WINEPREFIX
fi
export MORVANE_PREFIX_WINE=$MORVANE_WINE
case $MORVANE_WINE in
  10) export WINEPREFIX=${WINEPREFIX:-$MORVANE_ROOT/build/wineprefix10} ;;
  32) export WINEPREFIX=${WINEPREFIX:-$MORVANE_ROOT/build/wineprefix32} ;;
  *) export WINEPREFIX=${WINEPREFIX:-$MORVANE_ROOT/build/wineprefix} ;;
esac
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export LC_ALL=zh_CN.UTF-8
# No Gecko/Mono install prompts: the program needs neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ "$MORVANE_WINE" = 10 ]; then
  WINE64=$MORVANE_ROOT/scripts/wine10
  WINESERVER=$MORVANE_ROOT/scripts/wine10-server
elif [ "$MORVANE_WINE" = 32 ]; then
  WINE64=$MORVANE_ROOT/scripts/wine32
  WINESERVER=$MORVANE_ROOT/scripts/wine32-server
else
  WINE64=/usr/lib/wine/wine64
  WINESERVER=/usr/lib/wine/wineserver
  [ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
fi

# Creates the prefix once; later calls only look at its stamp. With the argument "test",
# windows are left unmanaged by the X window manager: under a bare Xvfb there is none, and
# Wine would wait two seconds for it at every destruction of a resizable window.
wine_prefix_ready() {
  local kind=${1:-app}
  local stamp="$WINEPREFIX/.morvane-ready-$kind-$MORVANE_WINE-3"
  [ -f "$stamp" ] && return 0
  mkdir -p "$WINEPREFIX"
  # Two runs must never build the same prefix at once.
  exec {lock}>"$WINEPREFIX.lock"
  flock "$lock"
  if [ -f "$stamp" ]; then flock -u "$lock"; exec {lock}>&-; return 0; fi
  echo "wine: creating prefix $WINEPREFIX (first time takes ~15 s)" >&2
  "$WINE64" wineboot -i >/dev/null 2>&1 || true
  "$WINESERVER" -w
  if [ "$MORVANE_WINE" = 10 ]; then
    # Wine's own 32-bit DLLs load the 32-bit zlib from the system folder of 32-bit programs.
    local zlib=${MORVANE_WINE10_ROOT:-/var/lib/morvane/wine10-trixie}/usr/i686-w64-mingw32/lib/zlib1.dll
    cp "$zlib" "$WINEPREFIX/drive_c/windows/syswow64/" || { echo "wine: no 32-bit zlib1.dll at $zlib" >&2; return 1; }
  fi
  local font
  font=$(fc-list : family 2>/dev/null | grep -o 'WenQuanYi Micro Hei' | head -n 1)
  [ -n "$font" ] || { echo "wine: font 'WenQuanYi Micro Hei' missing (fonts-wqy-microhei)" >&2; return 1; }
  "$WINE64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v '宋体' /t REG_SZ /d "$font" /f >/dev/null 2>&1
  "$WINE64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'SimSun' /t REG_SZ /d "$font" /f >/dev/null 2>&1
  if [ "$kind" = test ]; then
    "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    # The program itself keeps Wine's default, managed windows, as on a person's desktop:
    # the tests that start Morvane.exe see what a user sees.
    "$WINE64" reg add 'HKCU\Software\Wine\AppDefaults\Morvane.exe\X11 Driver' /v Managed /t REG_SZ /d Y /f >/dev/null 2>&1
    # A crashing test ends at once instead of waiting in the debugger: 32-bit programs
    # read the 32-bit view of the key.
    local view
    for view in 64 32; do
      "$WINE64" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d '' \
        /f "/reg:$view" >/dev/null 2>&1
    done
  fi
  "$WINESERVER" -w
  "$WINE64" reg query 'HKCU\Software\Wine\Fonts\Replacements' /v '宋体' >/dev/null 2>&1 \
    || { echo "wine: could not set the font replacement" >&2; return 1; }
  "$WINESERVER" -w
  touch "$stamp"
  flock -u "$lock"
  exec {lock}>&-
}

# Makes sure DISPLAY names a running X server; starts Xvfb when there is none.
wine_display_ready() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local n
  # An Xvfb of ours that is up already serves every later call too.
  for n in $(seq 90 120); do
    if [ -e "/tmp/.X$n-lock" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    MORVANE_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    kill "$MORVANE_XVFB_PID" 2>/dev/null || true
  done
  echo "wine: could not start Xvfb" >&2
  return 1
}

# Keeps the Wine server and its system processes up between test programs, so each
# test start is warm (~0.06 s instead of ~0.9 s).
wine_keep_alive() {
  "$WINESERVER" -p 2>/dev/null || true  # a server that is up already stays up
  # The desktop process runs in a session of its own, so that it outlives the shell that
  # started it when later commands run from other shells.
  if ! pgrep -f 'explorer.exe /desktop' >/dev/null 2>&1; then
    setsid "$WINE64" explorer /desktop >/dev/null 2>&1 < /dev/null &
  fi
  "$WINE64" cmd /c exit >/dev/null 2>&1 || true
}

wine_shutdown() {
  "$WINESERVER" -k 2>/dev/null || true
  if [ -n "${MORVANE_XVFB_PID:-}" ]; then kill "$MORVANE_XVFB_PID" 2>/dev/null || true; fi
}
