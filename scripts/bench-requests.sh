#!/usr/bin/env bash
# Figure 1b of make bench: the requests to Wine's server that a press of the switch hotkey
# costs tovrin.exe and reference_hotkey.exe, counted rather than timed. The 64-bit bench
# (build/win64, built first) presses the hotkey, marking each press in the server's trace;
# the trace is taken for this run only, it is too verbose for the timed figures, and
# bench-requests.awk counts in it. The trace stays in build/bench-requests.trace.
#
#   scripts/bench-requests.sh [ROUNDS] [--sequence]
#
# ROUNDS (3 unless given) starts each program that many times, 3 presses each.
# --sequence lists every press's requests in order before the counts.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
rounds=${1:-3}
sequence=0
[[ ${2:-} == --sequence ]] && sequence=1
trace=build/bench-requests.trace

# The server traces when the first process that starts it asks for +server; with-wine.sh
# starts the server anew and ends it afterwards. Its trace goes to the stderr it inherits.
WINEDEBUG=-all,+server TOVRIN_OWN_XVFB=1 scripts/with-wine.sh /usr/lib/wine/wine64 \
  build/win64/bin/tovrin_bench.exe --requests "$rounds" 2>"$trace"
if ! grep -q 'find_atom( name=L"tovrin-bench 1b press' "$trace"; then
  echo "bench-requests: no marks in the server's trace (another wineserver already ran for this prefix?)" >&2
  exit 1
fi
echo
awk -v sequence="$sequence" -f scripts/bench-requests.awk "$trace"
