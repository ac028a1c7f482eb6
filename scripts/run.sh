#!/usr/bin/env bash
# Builds the shipped 32-bit Morvane.exe and runs it under the project's 32-bit-capable Wine
# (scripts/wine32: natively, or under qemu-i386 where the kernel runs no 32-bit code), against
# a demo IDE installation that this script creates and registers in its own Wine prefix
# (build/demo-prefix32). With a display the window opens there; without one it runs under
# Xvfb: the script saves a screenshot of the main window, clicks "一键定位", saves a
# screenshot of the message box that reports the repair, confirms it, closes the window and
# prints the link.ini the repair wrote.
# Usage: scripts/run.sh [screenshot.png [messagebox.png]]      (idempotent)
# MORVANE_BUILD_DIR names another build tree (32-bit or 64-bit) to use instead.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
export MORVANE_WINE=32
export WINEPREFIX=$ROOT/build/demo-prefix32

# The Wine part runs in one session of the userland, which nothing outlives.
if [ "${1:-}" = --in-session ]; then
  BUILD=$2 SHOT=$3 BOXSHOT=$4 HEADLESS=$5
  DRIVER=$BUILD/demo-driver.exe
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
  "$WINESERVER" -w

  EXE=$BUILD/Morvane.exe
  if [ "$HEADLESS" = 0 ]; then
    echo "== running Morvane on $DISPLAY (close the window to finish)"
    "$WINE64" "$EXE"
    exit 0
  fi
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
  exit 0
fi

SHOT=${1:-$ROOT/build/morvane-screenshot.png}
BOXSHOT=${2:-$ROOT/build/morvane-messagebox.png}
case $SHOT in /*) ;; *) SHOT=$PWD/$SHOT ;; esac
case $BOXSHOT in /*) ;; *) BOXSHOT=$PWD/$BOXSHOT ;; esac

bash scripts/setup-machine.sh

BUILD=${MORVANE_BUILD_DIR:-build/i686}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
TOOLCHAIN=cmake/toolchain-mingw-i686.cmake
[ -f "$BUILD/CMakeCache.txt" ] && grep -q 'x86_64-w64-mingw32' "$BUILD/CMakeCache.txt" &&
  TOOLCHAIN=cmake/toolchain-mingw-x86_64.cmake
echo "== build ($BUILD), run with 32-bit code $(bash scripts/wine32 --route)"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target Morvane -j "$(nproc)"
# The headless run's clicks come from a small helper in the same Wine prefix.
DRIVER=$BUILD/demo-driver.exe
if [ ! -f "$DRIVER" ] || [ scripts/demo_driver.cpp -nt "$DRIVER" ]; then
  CXX=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++)
  "$CXX" -std=c++20 -O2 -Wall -static -s scripts/demo_driver.cpp -o "$DRIVER"
fi
# A build tree outside the checkout is mounted into the userland too.
case "$BUILD/" in "$ROOT"/*) ;; *) export MORVANE_EXTRA_MOUNT=$BUILD ;; esac

source scripts/wine-env.sh 2>/dev/null
headless=0
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  headless=1
  unset DISPLAY
  wine_display_ready
  trap wine_shutdown EXIT
  xsetroot -solid '#cfd6de' 2>/dev/null || true  # a light desktop shows the drop shadow
fi
bash scripts/wine32 --session bash "$0" --in-session "$BUILD" "$SHOT" "$BOXSHOT" "$headless"

INI="$WINEPREFIX/drive_c/Program Files/DemoIDE/tools/link.ini"
if [ -f "$INI" ]; then
  echo "link.ini written: C:\\Program Files\\DemoIDE\\tools\\link.ini ($INI)"
  echo "  $(iconv -f GBK -t UTF-8 "$INI" | grep -m1 '^linker=')"
else
  echo "no link.ini was written"
fi
