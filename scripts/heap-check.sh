#!/usr/bin/env bash
# Runs a tree's tests under Wine's heap checker and fails a test whose process reports a
# heap fault: a free of an already freed block, a write into a freed or foreign block, a
# damaged heap. Wine then validates the blocks a call touches and keeps freed blocks
# aside for a while, so a double free or a use after free is found by a check, not by a
# crash that comes later or never.
#   scripts/heap-check.sh BUILD_DIR [CTEST ARGS...]    CTest over the tree, checked
#   scripts/heap-check.sh --run PROGRAM [ARGS...]      one checked process (scripts/wine-run
#                                                      calls this when MORVANE_HEAP_CHECK=1)
# The test's own output is kept; the heap checker's lines are printed after it with the
# program's name, and the test fails even when the program itself passed.
set -euo pipefail

# Wine's heap channel: its warnings name freed blocks ("delayed freed block", "freed
# block"), bad pointers and damaged blocks; its errors report a heap it found corrupt.
HEAP_FAULT='^[0-9a-f]+:(warn|err):heap:'

if [ "${1:-}" = --run ]; then
  shift
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  status=0
  # The program's error output goes on to ours as it comes and is kept to be scanned.
  WINEDEBUG=-all,err+heap,warn+heap "$@" 2> >(tee "$log" >&2) || status=$?
  wait  # for the copy of the error output
  if faults=$(grep -E "$HEAP_FAULT" "$log"); then
    # The program Wine ran and its arguments (the test's name among them).
    echo "heap checker: $(basename "${2:-$1}") ${*:3} reported $(wc -l <<<"$faults") heap fault(s):" >&2
    sed 's/^/  /' <<<"$faults" >&2
    [ "$status" -ne 0 ] || status=1
  fi
  exit "$status"
fi

BUILD=${1:?usage: scripts/heap-check.sh BUILD_DIR [CTEST ARGS...]}
shift
export MORVANE_HEAP_CHECK=1
exec ctest --test-dir "$BUILD" --output-on-failure "$@"
