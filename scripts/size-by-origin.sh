#!/usr/bin/env bash
# Builds the 32-bit tovrin.exe and says where its bytes come from, from the map the
# linker writes beside the build (build/win32/tovrin.map): the program's own code and
# data, the C++ runtime (libstdc++, libgcc, their unwinder and threads), the C runtime
# (MinGW's start-up code and msvcrt's imports), the resources, the imports from the
# other system DLLs, the base relocations, and what is left: the headers and the
# alignment of sections in the file. The runtimes are also given library by library.
# Run from the top of the sources, after `make setup` (or `make build`).
set -euo pipefail
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target tovrin >/dev/null
exe=build/win32/bin/tovrin.exe
map=build/win32/tovrin.map

# The sections that take room in the file, as the file names them (at most 8 characters).
sections=" $(i686-w64-mingw32-objdump -h "$exe" | awk '/^ *[0-9]+ /{name=$2} /CONTENTS/{print name}' | tr '\n' ' ')"

awk -v sections="$sections" -v size="$(stat -c %s "$exe")" -v exe="$exe" '
function hex(s,   i, v) {
  s = tolower(s); sub(/^0x/, "", s); v = 0
  for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
  return v
}
function part(file) {
  if (out == ".rsrc") return "resources"
  if (out == ".reloc") return "base relocations"
  if (file !~ /^\//) return "program"
  if (file ~ /\/(libstdc\+\+|libsupc\+\+|libgcc|libgcc_eh|libpthread|libwinpthread)\.a\(|\/crt(begin|end)\.o$/) return "C++ runtime"
  if (file ~ /\/(crt2[a-z]*\.o|(libmingw32|libmingwex|libmsvcrt|libmoldname)\.a\()/) return "C runtime"
  return "imports from system DLLs"
}
function add(bytes, file,   p, lib) {
  p = part(file); total[p] += bytes; counted += bytes
  if (p ~ /runtime/) {
    lib = file; sub(/\(.*/, "", lib); sub(/.*\//, "", lib)
    bylib[p SUBSEP lib] += bytes
  }
}
/^Linker script and memory map/ { inmap = 1; next }
!inmap { next }
/^[^ ]/ { out = $1; keep = index(sections, " " substr(out, 1, 8) " ") > 0; pending = 0; next }
!keep { next }
# An input section: name, address, size and file on one line, or the name alone and the
# rest on the next.
/^ [^ *]/ {
  if (NF >= 4 && $2 ~ /^0x/ && $3 ~ /^0x/) { file = $0; sub(/^ *[^ ]+ +[^ ]+ +[^ ]+ +/, "", file); add(hex($3), file) }
  pending = (NF == 1); next
}
pending && $1 ~ /^0x/ && $2 ~ /^0x/ { file = $0; sub(/^ *[^ ]+ +[^ ]+ +/, "", file); add(hex($2), file) }
{ pending = 0 }
END {
  printf "%s: %d bytes\n", exe, size
  n = split("program|C++ runtime|C runtime|resources|imports from system DLLs|base relocations", order, "|")
  for (i = 1; i <= n; i++) {
    printf "  %-28s %7d\n", order[i], total[order[i]]
    # Its libraries, the largest first.
    for (;;) {
      best = ""
      for (key in bylib) {
        split(key, k, SUBSEP)
        if (k[1] == order[i] && (best == "" || bylib[key] > bylib[best])) best = key
      }
      if (best == "") break
      split(best, k, SUBSEP); printf "    %-26s %7d\n", k[2], bylib[best]; delete bylib[best]
    }
  }
  printf "  %-28s %7d\n", "headers and alignment", size - counted
}' "$map"
