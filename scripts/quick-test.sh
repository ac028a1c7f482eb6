#!/usr/bin/env bash
# The quick loop after a change: rebuilds the 64-bit tree (build/x86_64) and runs, under the
# host's Wine and in the stale-state mode, only the tests that the change can reach: those of
# every program the build relinked since the last quick run that passed. A change to a
# library relinks every program that links it; a change to one test file relinks its own.
# The full command (scripts/test.sh) stays the one CI runs: both builds, both suites, the
# heap checker, the native suite and the checks.
# Usage: scripts/quick-test.sh            the tests the change can reach
#        scripts/quick-test.sh REGEX      the tests whose names match REGEX (ctest -R)
#        scripts/quick-test.sh --all      every test of the 64-bit tree
# MORVANE_HEAP_CHECK=1 runs each test process under Wine's heap checker too. The machine must
# have been set up once (scripts/setup-machine.sh, or a first scripts/test.sh).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
BUILD=build/x86_64
JOBS=${JOBS:-$(nproc)}
STAMP=$BUILD/quick-test.stamp  # when the last quick run of the reachable tests passed
MAP=$BUILD/quick-test-map.txt  # a program's file, then the label of the tests that run it

case ${1:-} in
  -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null || {
  echo "quick-test: the machine is not set up; run scripts/setup-machine.sh (or scripts/test.sh) once" >&2
  exit 1
}

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
fi
built_from=$(date +%s.%N)
cmake --build "$BUILD" -j "$JOBS"

select=()
case ${1:-} in
  --all) ;;
  "")
    labels=()
    while read -r program label; do
      [ -n "$program" ] || continue
      if [ ! -e "$STAMP" ] || [ "$program" -nt "$STAMP" ]; then labels+=("$label"); fi
    done <"$MAP"
    if [ ${#labels[@]} = 0 ]; then
      echo "quick-test: no test program was relinked since the last passing quick run"
      exit 0
    fi
    pattern=$(printf '%s\n' "${labels[@]}" | sort -u | paste -sd'|')
    echo "quick-test: tests of $(tr '|' ' ' <<<"$pattern")"
    select=(-L "^($pattern)\$") ;;
  *) select=(-R "$1") ;;
esac

source scripts/wine-env.sh 2>/dev/null
wine_prefix_ready test
wine_display_ready
trap wine_shutdown EXIT
wine_keep_alive
MORVANE_POISON_STALE_STATE=1 ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" "${select[@]}"
# Only a run of what the change could reach moves the mark; a failed one leaves it, so the
# next run takes those programs again.
if [ -z "${1:-}" ]; then touch -d "@$built_from" "$STAMP"; fi
