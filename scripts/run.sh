#!/usr/bin/env bash
# Builds Morvane and runs it under Wine against a demo IDE installation that this script
# creates and registers in its own Wine prefix (build/demo-prefix). With a display the
# window opens there; without one it runs under Xvfb: the script saves a screenshot of the
# main window, clicks "一键定位", saves a screenshot of the message box that reports the
# repair, confirms it, closes the window and prints the link.ini the repair wrote.
# Usage: scripts/run.sh [screenshot.png [messagebox.png]]      (idempotent)
# It runs the shipped 32-bit exe under Wine 10 (WoW64) where the machine can run 32-bit
# code, else the 64-bit build under the host's Wine, and says why.
# MORVANE_BUILD_DIR names another 64-bit build tree to use instead.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
SHOT=${1:-$ROOT/build/morvane-screenshot.png}
BOXSHOT=${2:-$ROOT/build/morvane-messagebox.png}

bash scripts/setup-machine.sh

if [ -z "${MORVANE_BUILD_DIR:-}" ] && wow64=$(bash scripts/wow64-check.sh); then
  export MORVANE_WINE=10
  BUILD=build/i686
  TOOLCHAIN=cmake/toolchain-mingw-i686.cmake
  export WINEPREFIX=$ROOT/build/demo-prefix10
  echo "== build (32-bit: the shipped exe, run by Wine 10 in WoW64 mode)"
else
  BUILD=${MORVANE_BUILD_DIR:-build/x86_64}
  TOOLCHAIN=cmake/toolchain-mingw-x86_64.cmake
  export WINEPREFIX=$ROOT/build/demo-prefix
  echo "== build (64-bit; the shipped 32-bit exe cannot run here: ${wow64:-another build was asked for})"
fi
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target Morvane -j "$(nproc)"
# The headless run's clicks come from a small helper in the same Wine prefix.
DRIVER=$BUILD/demo-driver.exe
if [ ! -f "$DRIVER" ] || [ scripts/demo_driver.cpp -nt "$DRIVER" ]; then
  CXX=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++)
  "$CXX" -std=c++20 -O2 -Wall -static -s scripts/demo_driver.cpp -o "$DRIVER"
fi

source scripts/wine-env.sh 2>/dev/null
wine_prefix_ready

# A demo IDE: a placeholder program, its tools directory and the linker it ships.
IDE="$WINEPREFIX/drive_c/Program Files/DemoIDE"
mkdir -p "$IDE/tools" "$IDE/VC98linker/Bin"
[ -f "$IDE/e.exe" ] || printf 'placeholder IDE program\r\n' >"$IDE/e.exe"
[ -f "$IDE/VC98linker/Bin/link.exe" ] || printf 'placeholder linker\r\n' >"$IDE/VC98linker/Bin/link.exe"
# Registered where HKEY_CLASSES_ROOT reads (this Wine does not show the user's own classes
# there).
"$WINE64" reg add 'HKCR\.e' /ve /d 'DemoIDE.Source' /f >/dev/null 2>&1
"$WINE64" reg add 'HKCR\DemoIDE.Source\Shell\Open\Command' /ve \
  /d '"C:\Program Files\DemoIDE\e.exe" "%1"' /f >/dev/null 2>&1
echo "demo IDE: C:\\Program Files\\DemoIDE (registered for .e files)"
# The run shows what the repair writes.
rm -f "$IDE/tools/link.ini"
# Wine's desktop process binds to the display it starts with: let this display-less
# session end before the program starts.
"$WINESERVER" -w

EXE=$BUILD/Morvane.exe
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "== running Morvane on $DISPLAY (close the window to finish)"
  "$WINE64" "$EXE"
else
  wine_display_ready
  trap wine_shutdown EXIT
  xsetroot -solid '#cfd6de' 2>/dev/null || true  # a light desktop shows the drop shadow
  echo "== running Morvane headless on Xvfb $DISPLAY"
  "$WINE64" "$EXE" &
  app=$!
  "$WINE64" "$DRIVER" wait-main >/dev/null || echo "Morvane's window did not appear" >&2
  sleep 1.5  # let the window fade in
  mkdir -p "$(dirname "$SHOT")" "$(dirname "$BOXSHOT")"
  /usr/bin/import -window root -crop 400x320+0+0 +repage "$SHOT"
  echo "screenshot: $SHOT"
  if box=$("$WINE64" "$DRIVER" click-repair | tr -d '\r'); then
    read -r bx by bw bh <<<"$box"
    sleep 1  # the box fades in too
    m=20  # with its shadow
    /usr/bin/import -window root -crop "$((bw + 2 * m))x$((bh + 2 * m))+$((bx - m))+$((by - m))" +repage "$BOXSHOT"
    echo "message box screenshot: $BOXSHOT"
    "$WINE64" "$DRIVER" confirm || echo "the message box did not close" >&2
  else
    echo "no message box appeared after the click on 一键定位" >&2
  fi
  "$WINE64" "$DRIVER" close || echo "the window did not close" >&2
  for _ in $(seq 1 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill "$app" 2>/dev/null || true
fi
INI="$IDE/tools/link.ini"
if [ -f "$INI" ]; then
  echo "link.ini written: C:\\Program Files\\DemoIDE\\tools\\link.ini ($INI)"
  echo "  $(iconv -f GBK -t UTF-8 "$INI" | grep -m1 '^linker=')"
else
  echo "no link.ini was written"
fi
