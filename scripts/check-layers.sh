#!/usr/bin/env bash
# The source folders depend on each other one way only:
#   ui/engine -> ui/model -> ui/render -> ui/controls -> ui/window -> app/message_box -> app
#   ui/engine -> app/repair -> app
# A file may include headers of its own folder and of the folders it stands on (and res/),
# never of another: the repair, which writes a file with administrator rights, knows no
# window and stands on ui/engine alone. Prints every offending include and fails when there
# is one.
# Usage: scripts/check-layers.sh [ROOT]   (ROOT: the checkout to look at; this one by default)
#        scripts/check-layers.sh --rules  (prints each folder and the folders it may use, one a line;
#                                          docs/layout.md holds the same table for readers)
set -euo pipefail

# Each folder, and the folders below it that its files may include.
declare -A below=(
  [ui/engine]=""
  [ui/model]="ui/engine"
  [ui/render]="ui/engine ui/model"
  [ui/controls]="ui/engine ui/model ui/render"
  [ui/window]="ui/engine ui/model ui/render ui/controls"
  [app/repair]="ui/engine"
  [app/message_box]="ui/engine ui/model ui/render ui/controls ui/window"
  [app]="ui/engine ui/model ui/render ui/controls ui/window app/repair app/message_box"
)
order=(ui/engine ui/model ui/render ui/controls ui/window app/repair app/message_box app)

if [ "${1:-}" = --rules ]; then
  for dir in "${order[@]}"; do
    echo "$dir:${below[$dir]:+ ${below[$dir]}}"
  done
  exit 0
fi
cd "${1:-$(dirname "$0")/..}"

status=0
for dir in "${order[@]}"; do
  allowed=" $dir res ${below[$dir]} "
  while IFS=: read -r file _ header; do
    target=$(dirname "$header")
    case "$allowed" in
      *" $target "*) ;;
      *)
        if [ -n "${below[$target]+known}" ]; then
          echo "layer violation: $file includes $header ($dir may use only:${below[$dir]:- nothing else})" >&2
          status=1
        fi
        ;;
    esac
  done < <(grep -Ho '^#include "[^"]*"' "$dir"/*.h "$dir"/*.cpp 2>/dev/null | sed 's/#include "\(.*\)"/\1/' | sed 's/:/::/')
done
[ "$status" = 0 ] && echo "layers: one-way (${order[*]}; app/repair on ui/engine only)"
exit $status
