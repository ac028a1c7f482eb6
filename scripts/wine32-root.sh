#!/usr/bin/env bash
# Makes the Debian 12 userland that runs the shipped 32-bit Morvane.exe: Wine 8 in its
# classic shared layout (a 64-bit wineserver and 64-bit system processes, 32-bit programs on
# Wine's own 32-bit loader and libraries), plus qemu-i386 from Debian 13, which runs the
# 32-bit programs where the kernel does not (scripts/wine32 tells which). Built once per
# machine with Debian's own packages; a second run only looks at its stamp. Touches neither
# the host's apt sources nor its dpkg architectures.
# Usage: scripts/wine32-root.sh            (root, or sudo)
# MORVANE_WINE32_ROOT names another place for the userland.
set -euo pipefail
ROOT=${MORVANE_WINE32_ROOT:-/var/lib/morvane/wine32-bookworm}
STAMP="$ROOT/.morvane-wine32-ready-1"
[ -f "$STAMP" ] && exit 0

source "$(dirname "${BASH_SOURCE[0]}")/userland-common.sh"
mirror=$(host_debian_mirror wine32-root)
echo "wine32-root: making $ROOT from $mirror (takes 3 to 9 minutes)"
started=$SECONDS

command -v mmdebstrap >/dev/null 2>&1 ||
  need_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap

# The X client libraries Wine's X11 driver opens at run time, for both halves of Wine.
xlibs=(libx11-6 libxext6 libxrender1 libxcursor1 libxrandr2 libxi6 libxcomposite1 libxfixes3
  libxinerama1 libxxf86vm1)
include="wine,wine64,libwine,wine32:i386,libwine:i386,fonts-wqy-microhei,locales"
for lib in "${xlibs[@]}"; do include+=",$lib,$lib:i386"; done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
need_root rm -rf "$ROOT.new"
need_root mkdir -p "$(dirname "$ROOT")"
need_root mmdebstrap --quiet --variant=minbase --architectures=amd64,i386 \
  --include="$include" \
  --customize-hook='chroot "$1" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8' \
  bookworm "$ROOT.new" \
  "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main"

# qemu-i386 of Debian 13: Debian 12's own takes minutes to start each 32-bit Wine process
# (it treats MAP_FIXED_NOREPLACE as a hint, and Wine's address-space reservation crawls).
# Fetched with an apt configuration of its own (lists, cache and status in a scratch
# folder) and unpacked; the binary is static, so it runs on any userland.
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
: >"$work/status"
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror trixie main" >"$work/sources.list"
apt_trixie=(-o APT::Architecture=amd64 -o APT::Architectures::=amd64
  -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
  -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o Dir::State::status="$work/status" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
apt-get "${apt_trixie[@]}" update -qq
(cd "$work" && apt-get "${apt_trixie[@]}" download -qq qemu-user)
dpkg -x "$work"/qemu-user_*_amd64.deb "$work/qemu"
need_root install -D -m 0755 "$work/qemu/usr/bin/qemu-i386" "$ROOT.new/opt/qemu/qemu-i386"
dpkg-deb -f "$work"/qemu-user_*_amd64.deb Version | need_root tee "$ROOT.new/opt/qemu/VERSION" >/dev/null

need_root rm -rf "$ROOT"
need_root mv "$ROOT.new" "$ROOT"
need_root touch "$STAMP"
echo "wine32-root: ready in $((SECONDS - started)) s (Wine $(need_root chroot "$ROOT" dpkg-query -W -f='${Version}' wine32:i386)," \
  "qemu-i386 $(cat "$ROOT/opt/qemu/VERSION"))"
