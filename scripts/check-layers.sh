#!/usr/bin/env bash
# The source folders depend on each other one way only:
#   ui/engine -> ui/model -> ui/render -> ui/controls -> ui/window -> app
# A file may include headers of its own folder and of the folders before it (and res/),
# never of a folder after it. Prints every offending include and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(ui/engine ui/model ui/render ui/controls ui/window app)
rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}
status=0
for dir in "${layers[@]}"; do
  own=$(rank "$dir")
  while IFS=: read -r file _ header; do
    target=$(dirname "$header")
    other=$(rank "$target")
    if [ "$other" -gt "$own" ]; then
      echo "layer violation: $file includes $header ($target stands above $dir)" >&2
      status=1
    fi
  done < <(grep -Ho '^#include "[^"]*"' "$dir"/*.h "$dir"/*.cpp 2>/dev/null | sed 's/#include "\(.*\)"/\1/' | sed 's/:/::/')
done
[ "$status" = 0 ] && echo "layers: one-way (${layers[*]})"
exit $status
