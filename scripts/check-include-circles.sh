#!/bin/sh
# Fails when two parts of the program include each other's headers: a.cpp or a.h
# includes b.h while b.cpp or b.h includes a.h. Either half then cannot be read, built or
# tested without the other, and the layering of the folders says nothing. A part is a
# file's path without its extension, over core/ picker/ hotkeys/ shell/ platform/; the
# tests (*_test.cpp) are left out, and a part's own x_internal.h, shared by the files
# that implement x, counts as part x. Run from the top of the sources.
set -eu
grep -rEo --include='*.cpp' --include='*.h' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(core|picker|hotkeys|shell|platform)/[^"]+\.h"' \
  core picker hotkeys shell platform |
  grep -v '_test\.cpp:' |
  sed -E 's/^([^:]+):.*"([^"]+)"$/\1 \2/' |
  awk '
    function part(file) { sub(/\.(cpp|h)$/, "", file); sub(/_internal$/, "", file); return file }
    {
      from = part($1); to = part($2)
      if (from != to && !((from, to) in how)) how[from, to] = $1 " includes " $2
    }
    END {
      for (key in how) {
        split(key, p, SUBSEP)
        if (p[1] < p[2] && ((p[2], p[1]) in how)) {
          print "include circle: " how[p[1], p[2]] ", and " how[p[2], p[1]]
          found = 1
        }
      }
      exit found
    }'
