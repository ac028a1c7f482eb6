#!/usr/bin/env bash
# Makes the Wine prefixes that the test steps of one Wine run in, ahead of them: the suites'
# own, and the prefixes of the start at a system DPI other than 96 (tests/startup_dpi_test.sh,
# at the DPIs tests/CMakeLists.txt gives it; a prefix missing here is made by the test).
# scripts/test.sh calls it while the trees build. Each prefix is made once per checkout.
# Usage: scripts/test-prefixes.sh 8|10|32      (32: inside a session of scripts/wine32)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
export MORVANE_WINE=${1:?usage: scripts/test-prefixes.sh 8|10|32}
case $MORVANE_WINE in
  8) dpis=(120 144 192) ;;
  32) dpis=(144) ;;
  *) dpis=() ;;
esac
started=$SECONDS
# prefix_ready [PREFIX]: the test prefix of this Wine (its default one where none is named).
# The prefix helpers are written for shells without errexit; whether they did their work is
# told by the prefix's stamp.
prefix_ready() (
  set +e
  unset WINEPREFIX MORVANE_PREFIX_WINE
  [ -z "${1:-}" ] || export WINEPREFIX=$1
  source "$ROOT/scripts/wine-env.sh" 2>/dev/null
  wine_prefix_ready test
  [ -f "$WINEPREFIX/.morvane-ready-test-$MORVANE_WINE-3" ] ||
    { echo "test-prefixes: $WINEPREFIX could not be made" >&2; exit 1; }
)
prefix_ready
for dpi in "${dpis[@]}"; do
  prefix_ready "$ROOT/build/wineprefix-dpi$dpi-$MORVANE_WINE"
done
echo "Wine $MORVANE_WINE: test prefixes ready ($((SECONDS - started)) s)"
