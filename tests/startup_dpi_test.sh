#!/usr/bin/env bash
# The real program started under a system DPI other than 96: in a Wine prefix whose
# HKCU\Control Panel\Desktop\LogPixels is 120, 144 or 192 (Wine reports it to every process
# through every routine, and reads it when its server starts), the main window comes up at
# the design size 289 x 206 scaled with MulDiv(design, dpi, 96). Then READER, another process
# in the same prefix, reads the window as a screen reader does: the repair button and the
# caption buttons give their rectangles on the screen in pixels, scaled the same way.
#
#   tests/startup_dpi_test.sh EXE READER [DPI...]     (default DPIs: 120 144 192)
#
# Each DPI has a prefix of its own under build/, made once. MORVANE_WINE picks the Wine
# (8: the host's 64-bit one; 32: the project's 32-bit userland, for the shipped exe).
set -euo pipefail
# Whatever ends the script early says where.
trap 'echo "startup_dpi_test.sh: line $LINENO: $BASH_COMMAND failed" >&2' ERR
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
reader=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
shift 2
dpis=("$@")
[ ${#dpis[@]} -gt 0 ] || dpis=(120 144 192)
# An X server of its own: another program's window named "Morvane" on a shared display must
# not be taken for this one.
for n in $(seq 150 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$n"
  break
done
trap '[ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
failures=0
for dpi in "${dpis[@]}"; do
  export WINEPREFIX=$root/build/wineprefix-dpi$dpi-${MORVANE_WINE:-8}
  unset MORVANE_PREFIX_WINE
  # shellcheck source=../scripts/wine-env.sh
  source "$root/scripts/wine-env.sh"
  # The prefix helpers are written for shells without errexit: a step of theirs that only
  # waits (a server already gone) must not end this script. Whether they did their work is
  # checked instead.
  wine_prefix_ready test || true
  if [ ! -f "$WINEPREFIX/.morvane-ready-test-${MORVANE_WINE:-8}-3" ]; then
    echo "FAIL: LogPixels $dpi: the prefix $WINEPREFIX could not be made"
    failures=$((failures + 1))
    continue
  fi
  set_dpi() {
    "$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  }
  if ! set_dpi && ! set_dpi; then
    echo "FAIL: LogPixels $dpi: could not set LogPixels in $WINEPREFIX"
    failures=$((failures + 1))
    continue
  fi
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  "$WINE64" "$exe" >/dev/null 2>&1 &
  started=$!
  want_w=$(((289 * dpi + 48) / 96))
  want_h=$(((206 * dpi + 48) / 96))
  geometry=""
  for _ in $(seq 1 300); do
    id=$(xdotool search --name '^Morvane$' 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      # A window found while it is still being made may not have its size yet, and Wine
      # remakes the X window of a window that turns layered, so the one found may be gone
      # before its size is asked: the next round looks again. The last size seen counts
      # when the time is up.
      geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/ *Geometry: //p') ||
        geometry=""
      [ "$geometry" = "${want_w}x${want_h}" ] && break
    fi
    sleep 0.2
  done
  if [ "$geometry" = "${want_w}x${want_h}" ]; then
    echo "LogPixels $dpi: the main window is $geometry"
    # For review by eye: MORVANE_DPI_SCREENSHOTS=<folder> keeps the screen (Xvfb has no
    # compositor: the shadow shows black).
    if [ -n "${MORVANE_DPI_SCREENSHOTS:-}" ]; then
      sleep 2
      import -window root "$MORVANE_DPI_SCREENSHOTS/startup-$dpi-${MORVANE_WINE:-8}.png"
    fi
    # The window may be up before its controls answer: the last reading counts when the time
    # is up (exit code 2: not there yet).
    read_status=2
    for _ in $(seq 1 25); do
      read_status=0
      reading=$("$WINE64" "$reader" "$dpi" 2>/dev/null | tr -d '\r') || read_status=$?
      [ "$read_status" != 2 ] && break
      sleep 0.2
    done
    if [ "$read_status" = 0 ]; then
      echo "LogPixels $dpi: the accessible rectangles are the scaled ones"
    else
      echo "FAIL: LogPixels $dpi: the accessible rectangles, read from another process:"
      echo "$reading" | sed 's/^/  /'
      failures=$((failures + 1))
    fi
  else
    echo "FAIL: LogPixels $dpi: the main window is '${geometry:-not found}', expected ${want_w}x${want_h}"
    failures=$((failures + 1))
  fi
  "$WINESERVER" -k 2>/dev/null || true
  wait "$started" 2>/dev/null || true
done
[ "$failures" = 0 ]
