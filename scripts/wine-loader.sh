#!/usr/bin/env bash
# Prints the Wine loader that runs a build: `wine-loader.sh win32` gives the 32-bit
# loader (tovrin.exe as users get it), `wine-loader.sh win64` the 64-bit one (the same
# sources at native speed). Where this machine's kernel runs no 32-bit code, the
# 32-bit loader runs only inside scripts/with-wine.sh, which has qemu-i386 execute it.
#
#   wine-loader.sh win32|win64     the loader
#   wine-loader.sh --emulated      exit 0 when 32-bit code needs the emulator here
#                                  (or TOVRIN_EMULATE_I386=1 asks for it)
set -u
case ${1:-} in
  win32) echo /usr/lib/wine/wine ;;
  win64) echo /usr/lib/wine/wine64 ;;
  # TOVRIN_EMULATE_I386=1 takes the emulated path on a kernel that runs 32-bit code too,
  # to check that path on such a machine.
  --emulated) [[ ${TOVRIN_EMULATE_I386:-0} == 1 ]] || ! /lib/ld-linux.so.2 --version >/dev/null 2>&1 ;;
  *) echo "usage: wine-loader.sh win32|win64|--emulated" >&2; exit 2 ;;
esac
