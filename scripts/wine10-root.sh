#!/usr/bin/env bash
# Makes the Debian 13 userland with Wine 10 (64-bit) that runs the UI Automation tests: Wine 8
# has no UI Automation client. Built once per machine with Debian's own packages; a second
# run only looks at its stamp. Touches neither the host's apt sources nor its dpkg
# architectures.
# Usage: scripts/wine10-root.sh            (root, or sudo)
# MORVANE_WINE10_ROOT names another place for the userland.
set -euo pipefail
ROOT=${MORVANE_WINE10_ROOT:-/var/lib/morvane/wine10-trixie}
STAMP="$ROOT/.morvane-wine10-ready-1"
[ -f "$STAMP" ] && exit 0

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo "$@"; else echo "needs root: $*" >&2; exit 1; fi
  else
    "$@"
  fi
}

# The mirror the host's own apt uses (no host name lives in the project).
mirror=$(
  { grep -hs -E '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}'
    grep -hs -E '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
      sed -E 's/\[[^]]*\]//' | awk '{print $2}'
  } 2>/dev/null | grep -E '/debian/?$' | head -n 1 || true)
mirror=${mirror%/}
[ -n "$mirror" ] || { echo "wine10-root: no Debian mirror in the host's apt sources" >&2; exit 1; }
echo "wine10-root: making $ROOT from $mirror (takes ~2 minutes)"

command -v mmdebstrap >/dev/null 2>&1 ||
  need_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap

need_root rm -rf "$ROOT.new"
need_root mkdir -p "$(dirname "$ROOT")"
# The 64-bit Wine, the font that stands in for the program's and the Chinese locale. The
# MinGW zlib is the one Wine's own DLLs load.
need_root mmdebstrap --quiet --variant=minbase --architectures=amd64 \
  --include=wine64,libwine,libz-mingw-w64,fonts-wqy-microhei,locales \
  --customize-hook='chroot "$1" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8' \
  trixie "$ROOT.new" \
  "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror trixie main"

need_root rm -rf "$ROOT"
need_root mv "$ROOT.new" "$ROOT"
need_root touch "$STAMP"
echo "wine10-root: ready ($(need_root chroot "$ROOT" dpkg-query -W -f='${Version}' wine64))"
