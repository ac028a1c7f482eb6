#!/usr/bin/env bash
# Builds both targets (32-bit shipped exe, 64-bit test build), the native checks of the
# portable logic, and runs every test: the 64-bit suite under the host's Wine, the 32-bit
# suite under the project's 32-bit-capable Wine (natively, or emulated where the kernel runs
# no 32-bit code). Sets up the machine and the Wine prefixes first, and prints the time of
# each step.
# Usage: scripts/test.sh        (idempotent; safe to run again)
#
# The two cores are kept busy. The userlands (once per machine) and the Wine prefixes (once
# per checkout) are made while the trees build. The work that needs only the builds then runs
# beside the Wine suites: the second build of the shipped exe and the native build at the
# lowest priority, in the time the suites leave idle, and the native suite after them; its
# output and verdict come at the end.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
JOBS=${JOBS:-$(nproc)}

whole=$SECONDS
timing=()
bash scripts/setup-machine.sh --no-userlands
timing+=("packages: $SECONDS s")
mkdir -p build

# Jobs in the background, each in a process group of its own, so that a run that stops early
# takes the unfinished ones with it.
background=()
on_exit=()
finish() {
  local step job
  for step in "${on_exit[@]}"; do $step || true; done
  for job in "${background[@]}"; do kill -- "-$job" 2>/dev/null || true; done
}
trap finish EXIT
# start_background NAME NICENESS FUNCTION: runs FUNCTION (a function of this script) with its
# output in build/NAME.log; $job_NAME is its process.
start_background() {
  local name=$1 niceness=$2 function=$3
  set -m
  nice -n "$niceness" bash -c "set -euo pipefail; JOBS=$JOBS; $(declare -f "$function"); $function" \
    >"build/$name.log" 2>&1 &
  local job=$!
  set +m
  background+=("$job")
  printf -v "job_$name" %s "$job"
}
# wait_background NAME: waits for it and prints its output; fails as it failed.
wait_background() {
  local name=$1 job_var="job_$1" result=0
  wait "${!job_var}" || result=$?
  sed 's/^/  /' "build/$name.log"
  return "$result"
}

# The Wine prefixes the suites run in: the host Wine's at once, the userlands' Wines' once the
# userlands are there.
prefixes() {
  local started=$SECONDS
  bash scripts/test-prefixes.sh 8
  bash scripts/wine32-root.sh
  bash scripts/wine10-root.sh
  bash scripts/test-prefixes.sh 10
  MORVANE_WINE=32 bash scripts/wine32 --session bash scripts/test-prefixes.sh 32
  echo "userlands and Wine prefixes ready after $((SECONDS - started)) s"
}
start_background prefixes 0 prefixes

echo "== layers"
bash scripts/check-layers.sh

started=$SECONDS
echo "== build: 32-bit (shipped)"
cmake -S . -B build/i686 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_TESTS=ON >/dev/null
cmake --build build/i686 -j "$JOBS"

echo "== build: 64-bit (tests)"
cmake -S . -B build/x86_64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/x86_64 -j "$JOBS"

MORVANE_REPRO_CHECK=0 bash scripts/check-binaries.sh build/i686/Morvane.exe build/x86_64/Morvane.exe
timing+=("builds and checks: $((SECONDS - started)) s")

# Beside the Wine suites: the second build of the shipped exe and the native build, at the
# lowest priority, then the native suite at the usual one, since its fuzzers' time limits
# count time that the lowest priority may not get.
aside() {
  local started=$SECONDS
  echo "== reproducibility of the shipped exe"
  nice -n 19 bash scripts/check-binaries.sh --reproducible build/i686/Morvane.exe
  echo "reproducibility: $((SECONDS - started)) s"
  started=$SECONDS
  echo "== native: portable logic with sanitizers and fuzzing"
  cmake -S tests/native -B build/native -G Ninja >/dev/null
  nice -n 19 cmake --build build/native -j "$JOBS"
  echo "native build: $((SECONDS - started)) s"
  started=$SECONDS
  ctest --test-dir build/native --output-on-failure -j "$JOBS"
  echo "native suite: $((SECONDS - started)) s"
}
start_background aside 0 aside

echo "== userlands and Wine prefixes"
started=$SECONDS
wait_background prefixes || { echo "the userlands or the Wine prefixes could not be made" >&2; exit 1; }
timing+=("userlands and prefixes, left after the builds: $((SECONDS - started)) s")

status=0
echo "== tests under Wine: 64-bit build, the host's Wine 8"
source scripts/wine-env.sh 2>/dev/null
wine_prefix_ready test
wine_display_ready
on_exit+=(wine_shutdown)
wine_keep_alive
started=$SECONDS
# Starts that Wine failed and scripts/wine-run made again: a few across a suite are the
# measured start-up fault; more mean something else fails to start, and the run fails.
readonly kRetriesAllowed=3
retries_reset() { rm -f "build/$1/wine-run-retries.log"; }
retries_counted() {
  local log="build/$1/wine-run-retries.log" count=0
  [ -f "$log" ] && count=$(wc -l <"$log")
  echo "$1: $count start(s) made again by scripts/wine-run"
  [ "$count" = 0 ] || sed 's/^/  /' "$log"
  if [ "$count" -gt "$kRetriesAllowed" ]; then
    echo "more than $kRetriesAllowed starts of the $1 suite were made again" >&2
    return 1
  fi
}
retries_reset x86_64
# Once, under Wine's heap checker and in the stale-state mode of the test build (the 32-bit
# suite covers the plain one); the UI Automation tests (label automation) under Wine 10.
MORVANE_POISON_STALE_STATE=1 bash scripts/heap-check.sh build/x86_64 -j "$JOBS" || status=1
retries_counted x86_64 || status=1
timing+=("x86_64 suite: $((SECONDS - started)) s")

# The shipped exe's own architecture: classic 32-bit Wine 8 of the project's userland, in a
# session of its own (scripts/wine32) that nothing outlives.
echo "== tests under Wine: 32-bit build (the shipped one), Wine 8 of the project's userland," \
  "32-bit code $(bash scripts/wine32 --route)"
started=$SECONDS
retries_reset i686
MORVANE_WINE=32 bash scripts/wine32 --session bash -c '
  source scripts/wine-env.sh 2>/dev/null
  wine_prefix_ready test
  wine_keep_alive
  ctest --test-dir build/i686 --output-on-failure -j "$1"' bash "$JOBS" || status=1
retries_counted i686 || status=1
timing+=("i686 suite: $((SECONDS - started)) s")
# The session leaves nothing behind on the host: no emulator entry, no mount in the userland.
userland=${MORVANE_WINE32_ROOT:-/var/lib/morvane/wine32-bookworm}
if [ -e /proc/sys/fs/binfmt_misc/i386 ] || grep -q " $userland/" /proc/self/mountinfo; then
  echo "the 32-bit session left an emulator entry or a mount behind on the host" >&2
  status=1
fi

echo "== beside the suites: reproducibility and the native suite"
started=$SECONDS
wait_background aside || status=1
timing+=("reproducibility and native suite, left after the Wine suites: $((SECONDS - started)) s")

echo "== time"
printf '  %s\n' "${timing[@]}" "whole: $((SECONDS - whole)) s"
exit $status
