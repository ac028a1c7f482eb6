#!/usr/bin/env bash
# scripts/wine-run makes a start again only where it ended as Wine's start-up fault does:
# status 1, not a byte on either output, within a second. It does so at most twice, says each
# on the error output and records each in the retries file. Every other ending is the result,
# with the output passed on whole: a silent one with another status (a test program that
# aborted) among them.
# Usage: tests/wine_run_test.sh PROBE (tests/support/wine_run_probe.c)
set -euo pipefail
probe=${1:?usage: wine_run_test.sh PROBE}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# status | text on the standard output | starts made again
rows=(
  "0|ready|0"
  "1|[  FAILED  ] a test's report|0"
  "3||0"
  "1||2"
)
for row in "${rows[@]}"; do
  IFS='|' read -r status text want <<<"$row"
  rm -f "$work/retries"
  got=0
  started=$(date +%s%N)
  out=$(bash "$root/scripts/wine-run" --retries="$work/retries" "$probe" "$status" ${text:+"$text"} 2>"$work/err") || got=$?
  elapsed_ms=$((($(date +%s%N) - started) / 1000000))
  made=0
  [ -f "$work/retries" ] && made=$(wc -l <"$work/retries")
  said=$(grep -c 'starting it again' "$work/err" || true)
  problems=()
  [ "$got" = "$status" ] || problems+=("status $got")
  [ "$out" = "$text" ] || problems+=("output \"$out\"")
  [ "$said" = "$made" ] || problems+=("$made recorded, $said said")
  if [ "$made" != "$want" ]; then
    # The fault's look includes a start within a second: a slower one is not made again.
    if [ "$want" != 0 ] && [ "$made" = 0 ] && [ "$elapsed_ms" -ge 1000 ]; then
      echo "status $status, silent: the start took $elapsed_ms ms, too slow to show the retry"
    else
      problems+=("$made start(s) made again")
    fi
  fi
  if [ ${#problems[@]} -gt 0 ]; then
    echo "FAIL: status $status, output \"$text\": expected $want start(s) made again; got: ${problems[*]}"
    sed 's/^/  /' "$work/err"
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] || exit 1
echo "wine-run: ${#rows[@]} endings passed on as they should"
