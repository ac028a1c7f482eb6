# Sourced by the scripts that make the project's userlands (wine32-root.sh, wine10-root.sh):
# running a command as root, and the Debian mirror the host's own apt uses.
# shellcheck shell=bash

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo "$@"; else echo "needs root: $*" >&2; exit 1; fi
  else
    "$@"
  fi
}

# Prints the mirror the host's own apt uses (no host name lives in the project); fails,
# naming the caller, when there is none.
host_debian_mirror() {
  local caller=$1 mirror
  mirror=$(
    { grep -hs -E '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}'
      grep -hs -E '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
        sed -E 's/\[[^]]*\]//' | awk '{print $2}'
    } 2>/dev/null | grep -E '/debian/?$' | head -n 1 || true)
  mirror=${mirror%/}
  [ -n "$mirror" ] || { echo "$caller: no Debian mirror in the host's apt sources" >&2; return 1; }
  echo "$mirror"
}
