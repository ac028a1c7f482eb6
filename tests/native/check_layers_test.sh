#!/usr/bin/env bash
# The layer check passes on the checkout as it is, and fails, naming the file, on each
# include that breaks the one-way order. Each row adds one include to a copy of the source
# folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  cp -r "$root/ui" "$root/app" "$root/res" "$work/tree/"
}

copy
bash "$root/scripts/check-layers.sh" "$work/tree" >/dev/null || { echo "FAIL: the checkout itself does not pass"; exit 1; }

failures=0
# file that gets the include | the header it includes
rows=(
  "app/repair/linker_config_repair.cpp|app/app_globals.h"
  "app/repair/elevated_repair.cpp|ui/window/skin_window.h"
  "app/repair/link_ini_writer.cpp|ui/controls/skin_button.h"
  "app/repair/repair_target.cpp|ui/model/window_model.h"
  "app/repair/ide_command.cpp|app/message_box/message_box.h"
  "app/message_box/message_box.cpp|app/main_window.h"
  "app/message_box/message_box_layout.cpp|app/repair/linker_config_repair.h"
  "ui/window/skin_window.cpp|app/message_box/message_box.h"
  "ui/engine/gdip_image.cpp|ui/model/window_model.h"
  "ui/render/colour.cpp|app/repair/repair_outcome.h"
)
for row in "${rows[@]}"; do
  file=${row%%|*}
  header=${row#*|}
  copy
  printf '#include "%s"\n' "$header" >>"$work/tree/$file"
  if out=$(bash "$root/scripts/check-layers.sh" "$work/tree" 2>&1); then
    echo "FAIL: $file including $header passed the check"
    failures=$((failures + 1))
  elif ! grep -qF "$file includes $header" <<<"$out"; then
    echo "FAIL: $file including $header failed without naming it: $out"
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] && echo "check-layers: ${#rows[@]} breaking includes caught"
exit $((failures > 0))
