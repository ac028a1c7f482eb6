#!/usr/bin/env bash
# Every relative link in README.md and docs/*.md names a file that exists, and a link with
# "#anchor" into a Markdown file names one of its headings (as the repository's web view
# makes their anchors) or one of its <a id="..."> anchors. Links with a scheme (https:,
# mailto:) are not followed. Prints each broken link as file:line: target, and fails when
# there is one.
# Usage: doc_links_test.sh [ROOT]   (ROOT: the checkout; this one by default)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
# Headings are Chinese as well as English: letters are told by the UTF-8 character classes.
export LC_ALL=C.UTF-8

# The link targets of a Markdown file, one "line<TAB>target" a line: inline links and
# pictures, reference definitions, and href/src of HTML, leaving out fenced code and code spans.
targets() {
  awk '
    /^[ \t]*(```|~~~)/ { fenced = !fenced; next }
    fenced { next }
    {
      line = $0
      gsub(/`[^`]*`/, "", line)
      rest = line
      while (match(rest, /\]\([^)]*\)/)) {
        print NR "\t" substr(rest, RSTART + 2, RLENGTH - 3)
        rest = substr(rest, RSTART + RLENGTH)
      }
      if (match(line, /^ *\[[^]]+\]:[ \t]*[^ \t]+/)) {
        definition = substr(line, RSTART, RLENGTH)
        sub(/^ *\[[^]]+\]:[ \t]*/, "", definition)
        print NR "\t" definition
      }
      rest = line
      while (match(rest, /(href|src)="[^"]*"/)) {
        attribute = substr(rest, RSTART, RLENGTH)
        sub(/^(href|src)="/, "", attribute)
        print NR "\t" substr(attribute, 1, length(attribute) - 1)
        rest = substr(rest, RSTART + RLENGTH)
      }
    }' "$1"
}

# The anchors of a Markdown file, one a line: each heading's (lower case, punctuation
# dropped, blanks made hyphens, "-1", "-2" on repeats) and each explicit id or name.
anchors() {
  awk '/^[ \t]*(```|~~~)/ { fenced = !fenced; next }
       !fenced && /^#+[ \t]/ { sub(/^#+[ \t]+/, ""); sub(/[ \t]+#*[ \t]*$/, ""); print }' "$1" |
    sed -E 's/\[([^]]*)\]\([^)]*\)/\1/g; s/[^[:alnum:] _-]//g; s/[[:upper:]]/\L&/g; s/ /-/g' |
    awk '{ n = seen[$0]++; print (n ? $0 "-" n : $0) }'
  { grep -oE '<a[^>]* (id|name)="[^"]*"' "$1" || true; } | sed -E 's/.*(id|name)="([^"]*)"/\2/'
}

# Whether a Markdown file has an anchor; each file's anchors are found once.
declare -A anchor_cache=()
has_anchor() {
  local key=$1
  while [[ "$key" =~ ^(.*/)?[^/]+/\.\./(.*)$ ]]; do key=${BASH_REMATCH[1]}${BASH_REMATCH[2]}; done
  [ -n "${anchor_cache[$key]+found}" ] || anchor_cache[$key]=$(anchors "$1")
  [[ $'\n'"${anchor_cache[$key]}"$'\n' == *$'\n'"$2"$'\n'* ]]
}

broken=0
checked=0
for file in README.md docs/*.md; do
  [ -f "$file" ] || continue
  dir=$(dirname "$file")
  while IFS=$'\t' read -r line target; do
    target=${target#<}
    target=${target%>}
    target=${target%% \"*}
    [[ "$target" =~ ^[a-zA-Z][a-zA-Z0-9+.-]*: || "$target" == //* ]] && continue
    checked=$((checked + 1))
    path=${target%%#*}
    anchor=
    [[ "$target" == *#* ]] && anchor=${target#*#}
    if [ -z "$path" ]; then
      resolved=$file
    else
      resolved=$dir/${path//%20/ }
    fi
    if [ -z "$target" ]; then
      echo "broken link: $file:$line: an empty target"
      broken=$((broken + 1))
    elif [ ! -e "$resolved" ]; then
      echo "broken link: $file:$line: $target (no file $resolved)"
      broken=$((broken + 1))
    elif [ -n "$anchor" ] && [[ "$resolved" == *.md ]] && ! has_anchor "$resolved" "$anchor"; then
      echo "broken link: $file:$line: $target (no heading or anchor \"$anchor\" in $resolved)"
      broken=$((broken + 1))
    fi
  done < <(targets "$file")
done

[ "$checked" -gt 0 ] || { echo "FAIL: found no relative link to check"; exit 1; }
[ "$broken" = 0 ] && echo "links: $checked relative links in README.md and docs/ lead where they say"
exit $((broken > 0))
