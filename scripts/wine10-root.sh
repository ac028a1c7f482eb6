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

source "$(dirname "${BASH_SOURCE[0]}")/userland-common.sh"
mirror=$(host_debian_mirror wine10-root)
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
