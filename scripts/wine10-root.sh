#!/usr/bin/env bash
# Makes the Debian 13 userland with Wine 10 that runs the shipped 32-bit Morvane.exe in
# Wine's WoW64 mode (32-bit Windows code in a 64-bit process: no 32-bit Linux library is
# needed, and the host gets no i386 architecture). Built once per machine with Debian's own
# packages; a second run only looks at its stamp. Touches neither the host's apt sources
# nor its dpkg architectures.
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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
need_root rm -rf "$ROOT.new"
need_root mkdir -p "$(dirname "$ROOT")"
need_root mmdebstrap --quiet --variant=minbase --architectures=amd64,i386 \
  --include=wine64,libwine,libz-mingw-w64,fonts-wqy-microhei,locales \
  --customize-hook='chroot "$1" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8' \
  trixie "$ROOT.new" \
  "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror trixie main"

# The 32-bit PE DLLs of the same Wine: fetched with an apt configuration of their own
# (lists and cache in a scratch folder), unpacked, and copied where the 64-bit Wine looks
# for them.
version=$(need_root chroot "$ROOT.new" dpkg-query -W -f='${Version}' libwine)
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
: >"$work/status"
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror trixie main" >"$work/sources.list"
apt_i386=(-o APT::Architecture=i386 -o APT::Architectures::=i386
  -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
  -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o Dir::State::status="$work/status" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
apt-get "${apt_i386[@]}" update -qq
(cd "$work" && apt-get "${apt_i386[@]}" download -qq "libwine:i386=$version")
dpkg -x "$work"/libwine_*_i386.deb "$work/libwine-i386"
need_root cp -a "$work/libwine-i386/usr/lib/i386-linux-gnu/wine/i386-windows/." \
  "$ROOT.new/usr/lib/x86_64-linux-gnu/wine/i386-windows/"

need_root rm -rf "$ROOT"
need_root mv "$ROOT.new" "$ROOT"
need_root touch "$STAMP"
echo "wine10-root: ready ($(need_root chroot "$ROOT" dpkg-query -W -f='${Version}' wine64))"
