#!/usr/bin/env bash
# The layout document and the layer check say the same: in each language of docs/layout.md,
# the table of layers gives every folder of scripts/check-layers.sh, and no other, with exactly
# the folders the script lets it use, and the stacks drawn as "a ← b ← c" allow exactly that too.
# Prints each disagreement, naming the folder and both sides.
# Usage: layout_doc_test.sh [ROOT]   (ROOT: the checkout; this one by default)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
doc="$root/docs/layout.md"
export LC_ALL=C.UTF-8

# A list of folders, one a word, as one sorted line without trailing slashes.
normal() { tr ' ' '\n' | sed 's#/$##; /^$/d' | sort -u | tr '\n' ' ' | sed 's/ $//'; }

declare -A rule=()
while IFS=: read -r dir uses; do
  rule[$dir]=$(normal <<<"$uses")
done < <(bash "$root/scripts/check-layers.sh" --rules)
[ ${#rule[@]} -gt 0 ] || { echo "FAIL: scripts/check-layers.sh --rules printed no rule"; exit 1; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Compares what one part of the document says (folder -> the folders it may use) with the rules.
compare() {
  local where=$1 dir
  local -n said_ref=$2
  for dir in "${!rule[@]}"; do
    if [ -z "${said_ref[$dir]+said}" ]; then
      fail "$where: no $dir (the script: $dir may use ${rule[$dir]:-nothing})"
    elif [ "${said_ref[$dir]}" != "${rule[$dir]}" ]; then
      fail "$where: $dir may use ${said_ref[$dir]:-nothing}; the script: ${rule[$dir]:-nothing}"
    fi
  done
  for dir in "${!said_ref[@]}"; do
    [ -n "${rule[$dir]+known}" ] || fail "$where: $dir, which the script does not know"
  done
}

for half in Chinese English; do
  # The English half starts at its anchor.
  text=$(awk -v want="$half" '/^<a id="english"><\/a>/ { english = 1 }
                              (want == "English") == (english == 1)' "$doc")

  # The table of layers: rows "| `folder/` | contents | `used`, `used` |" of ui/ and app/.
  declare -A table=()
  while IFS= read -r row; do
    dir=$(sed -E 's/^\| `([^`]*)`.*/\1/; s#/$##' <<<"$row")
    uses=$(awk -F'|' '{ print $(NF - 1) }' <<<"$row" | { grep -o '`[^`]*`' || true; } | tr -d '`' | tr '\n' ' ' | normal)
    [ -z "${table[$dir]+twice}" ] || fail "the $half table: $dir twice"
    table[$dir]=$uses
  done < <(grep -E '^\| `(ui|app)(/[^`]*)?`' <<<"$text")
  compare "the $half table" table

  # The stacks: each folder may use every folder to its left on any line drawn with arrows.
  declare -A stacks=()
  while IFS= read -r line; do
    read -ra parts <<<"$(sed 's/ ← / /g' <<<"$line")"
    for ((i = 0; i < ${#parts[@]}; i++)); do
      dir=${parts[$i]%/}
      stacks[$dir]=$(echo "${stacks[$dir]:-} ${parts[*]:0:i}" | normal)
    done
  done < <(grep -E '^[a-z/_]+( ← [a-z/_]+)+$' <<<"$text")
  compare "the $half stacks" stacks
  unset table stacks
done

[ "$failures" = 0 ] && echo "layout document: the layers of scripts/check-layers.sh in both languages (${#rule[@]} folders)"
exit $((failures > 0))
