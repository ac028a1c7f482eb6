#!/usr/bin/env bash
# Builds both targets (32-bit shipped exe, 64-bit test build), the native checks of the
# portable logic, and runs every test. Sets up the machine and the Wine prefix first.
# Usage: scripts/test.sh        (idempotent; safe to run again)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
JOBS=${JOBS:-$(nproc)}

bash scripts/setup-machine.sh

echo "== layers"
bash scripts/check-layers.sh

echo "== build: 32-bit (shipped)"
cmake -S . -B build/i686 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_TESTS=ON >/dev/null
cmake --build build/i686 -j "$JOBS"

echo "== build: 64-bit (tests)"
cmake -S . -B build/x86_64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/x86_64 -j "$JOBS"

bash scripts/check-binaries.sh build/i686/Morvane.exe build/x86_64/Morvane.exe

status=0
if [ -f tests/native/CMakeLists.txt ]; then
  echo "== native: portable logic with sanitizers and fuzzing"
  cmake -S tests/native -B build/native -G Ninja >/dev/null
  cmake --build build/native -j "$JOBS"
  ctest --test-dir build/native --output-on-failure -j "$JOBS" || status=1
fi

echo "== tests under Wine: 64-bit build, the host's Wine 8"
source scripts/wine-env.sh 2>/dev/null
wine_prefix_ready test
wine_display_ready
trap 'wine_shutdown; MORVANE_WINE=10 bash -c "source scripts/wine-env.sh; wine_shutdown" 2>/dev/null' EXIT
wine_keep_alive
# The stale-state mode of the test build: the 32-bit suite covers the plain one.
MORVANE_POISON_STALE_STATE=1 ctest --test-dir build/x86_64 --output-on-failure -j "$JOBS" || status=1

echo "== tests under Wine: 32-bit build (the shipped one), Wine 10 in WoW64 mode"
# Whether this machine can run 32-bit Windows code at all: a kernel without the 32-bit
# system-call gate cannot (scripts/wow64-check.sh tells why).
if wow64=$(bash scripts/wow64-check.sh); then
  (
    export MORVANE_WINE=10
    source scripts/wine-env.sh 2>/dev/null
    wine_keep_alive
    ctest --test-dir build/i686 --output-on-failure -j "$JOBS"
  ) || status=1
else
  echo "32-bit suite NOT RUN on this machine, $wow64."
  echo "The 32-bit tree, test programs included, was built above and its exe checked."
  # Only a kernel without the gate is a reason; any other failure to start is a fault.
  case "$wow64" in "no: this kernel"*) ;; *) status=1 ;; esac
fi
exit $status
