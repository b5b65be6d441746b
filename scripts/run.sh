#!/usr/bin/env bash
# Builds tovrin.exe and starts it under Wine: on the current display, or, without
# one, on an Xvfb of its own, where a screenshot is saved after start-up.
set -euo pipefail
cd "$(dirname "$0")/.."
# The 32-bit program, as users get it; scripts/with-wine.sh has it emulated where the
# kernel runs no 32-bit code.
wine=$(scripts/wine-loader.sh win32)
scripts/wine-loader.sh --emulated && echo "run: this kernel runs no 32-bit code; 32-bit Wine runs under qemu-i386"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target tovrin
exe=build/win32/bin/tovrin.exe

if [[ -n ${DISPLAY:-} ]]; then
  exec scripts/with-wine.sh "$wine" "$exe"
fi

shot=build/run-screenshot.png
scripts/with-wine.sh bash -c '
  "$1" "$2" & sleep 15
  import -window root "$3"
  echo "run: no display here; tovrin.exe ran on a virtual one, screenshot in $3"
' _ "$wine" "$exe" "$shot"
