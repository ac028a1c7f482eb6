#!/usr/bin/env bash
# Tells whether this machine runs 32-bit Windows programs under the project's Wine 10
# (WoW64 mode). Prints "yes" and exits 0, or prints why not and exits 1.
# Usage: scripts/wow64-check.sh        (after scripts/setup-machine.sh)
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
mkdir -p build/probes
gcc -O1 -o build/probes/ia32_syscall_gate scripts/probes/ia32_syscall_gate.c || exit 1
i686-w64-mingw32-gcc-win32 -O1 -o build/probes/wow64_probe.exe scripts/probes/wow64_probe.c || exit 1
gate=$(build/probes/ia32_syscall_gate)
if [ "$gate" = no ]; then
  echo "no: this kernel runs with IA-32 emulation off; its 32-bit system-call gate (int \$0x80)" \
       "faults, and Wine's WoW64 needs it to give 32-bit code its thread selector (%fs)"
  exit 1
fi
ran=$(MORVANE_WINE=10 bash -c 'source scripts/wine-env.sh 2>/dev/null
  wine_prefix_ready test >/dev/null 2>&1 && "$WINE64" build/probes/wow64_probe.exe' 2>/dev/null | tr -d '\r')
if [ "$ran" != "32-bit program ran" ]; then
  echo "no: Wine 10 did not start a 32-bit program (the kernel takes 32-bit system calls)"
  exit 1
fi
echo yes
