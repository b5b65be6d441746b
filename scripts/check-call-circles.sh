#!/bin/sh
# Fails when parts of the switching core call each other in a circle, of any length:
# a uses b, b uses c, c uses a. None of them can then be read, changed or tested without
# all the others, and what should be layers is one knot. Run from the top of the sources;
# prints nothing when there is no circle.
#
#   scripts/check-call-circles.sh [--graph] [folder...]     (the folder is core by default)
#
# --graph prints every use found instead, one line per pair of parts:
# "core/a -> core/b (Name, OtherName)", and always exits 0.
#
# A part is a file's path without its extension (core/layering is layering.h and
# layering.cpp; an x_internal.h counts as part x); the tests (*_test.cpp) are left out.
# Part a uses part b when a word of a's .h or .cpp is a name that b's header declares at
# namespace scope: a function, a type (class, struct, union, enum, using, typedef), a
# variable or constant, an enumerator of an unscoped enum, a #define. The header stands
# for what the part defines.
#
# What it sees: every use of such a name as a whole word outside comments, literals and
# preprocessor lines, so a call, a type named, a name taken through a lambda or as a
# function pointer (&Name, or just Name) are all seen, whether or not the header is
# included directly.
# What it cannot see:
# - a call made through a std::function, a function pointer or an interface handed in at
#   run time: the one who hands it in uses the name, not the one who calls it (which is
#   how a lower part calls a higher one without a circle);
# - a name declared only in a .cpp (file-local, or declared again by hand instead of
#   through the header), a member reached through an object, a type only deduced (auto);
# - raw string literals are not understood.
# A word after ".", "->" or "X::" (X not a namespace that a header opens) is a member and
# counts for nothing. It can see too much: a parameter or local of the same spelling as
# another part's namespace-scope name counts as a use of that name, and a name declared by
# two parts as a use of both; a name that the using part declares in its own header
# counts as its own.
set -eu
graph=0
if [ "${1:-}" = --graph ]; then graph=1; shift; fi
[ $# -gt 0 ] || set -- core
for folder; do
  if [ ! -d "$folder" ]; then
    echo "$0: no folder $folder here; run from the top of the sources" >&2
    exit 2
  fi
done
files=$(find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) ! -name '*_test.cpp' | LC_ALL=C sort)
[ -n "$files" ] || exit 0
set -f  # the file list is split on white space only

# Two passes over the files: the first learns what every header declares, the second
# where each name is used.
LC_ALL=C awk -v graph="$graph" '
function part(file) { gsub(/\/+/, "/", file); sub(/\.(cpp|h)$/, "", file); sub(/_internal$/, "", file); return file }
function isword(t) { return t ~ /^[A-Za-z_\200-\377]/ && !(t in keyword) }

BEGIN {
  split("alignas alignof asm auto bool break case catch char char8_t char16_t char32_t class " \
        "const consteval constexpr constinit const_cast continue decltype default delete do " \
        "double dynamic_cast else enum explicit export extern false final float for friend " \
        "goto if inline int long mutable namespace new noexcept nullptr operator override " \
        "private protected public register reinterpret_cast requires return short signed " \
        "sizeof static static_assert static_cast struct switch template this thread_local " \
        "throw true try typedef typeid typename union unsigned using virtual void volatile " \
        "wchar_t while __attribute__ __declspec", w, " ")
  for (i in w) keyword[w[i]] = 1
  # Words that may stand before a declaration without being its type.
  split("inline static extern constexpr consteval constinit const volatile thread_local " \
        "mutable virtual explicit typename", w, " ")
  for (i in w) specifier[w[i]] = 1
  # Words followed by a parenthesised group that is not the declaration'"'"'s own.
  split("__attribute__ __declspec alignas decltype noexcept throw", w, " ")
  for (i in w) attribute[w[i]] = 1
}

FNR == 1 {
  cur = part(FILENAME); header = (FILENAME ~ /\.h$/)
  inComment = 0; inRaw = 0; directive = 0
  nt = 0; paren = 0; depth = 0; body = 0; afterBody = 0
  q1 = q2 = q3 = ""
  if (!(cur in known)) { known[cur] = 1; parts[++np] = cur }
}

# The line without comments and literals; keeps the state of a block comment or a raw
# string that goes on past the end of the line.
function clean(line,    out, n, i, c, q, e, word, k) {
  out = ""; word = ""; n = length(line); i = 1
  while (i <= n) {
    if (inComment) {
      k = index(substr(line, i), "*/")
      if (!k) return out
      inComment = 0; i += k + 1; out = out " "; continue
    }
    if (inRaw) {
      k = index(substr(line, i), rawEnd)
      if (!k) return out
      inRaw = 0; i += k + length(rawEnd) - 1; out = out " "; continue
    }
    c = substr(line, i, 1)
    if (c == "/" && substr(line, i + 1, 1) == "/") return out
    if (c == "/" && substr(line, i + 1, 1) == "*") { inComment = 1; i += 2; continue }
    if (c == "\"" && word ~ /^(u8|u|U|L)?R$/) {
      k = index(substr(line, i + 1), "(")
      rawEnd = ")" substr(line, i + 1, k - 1) "\""
      inRaw = 1; i += k + 1; out = substr(out, 1, length(out) - length(word)); word = ""
      continue
    }
    # A quote after a number is a digit separator (1'"'"'000), not a character literal.
    if (c == "\"" || (c == "'"'"'" && word !~ /^[0-9]/)) {
      q = c; i++
      while (i <= n) {
        e = substr(line, i, 1)
        if (e == "\\") i += 2
        else if (e == q) break
        else i++
      }
      i++; out = out " "; word = ""; continue
    }
    if (c ~ /[A-Za-z0-9_\200-\377]/) word = word c; else word = ""
    out = out c; i++
  }
  return out
}

function tokenise(line,    s, n, i, all) {
  s = line
  gsub(/[^A-Za-z0-9_\200-\377 \t]/, " & ", s)
  all = split(s, raw, /[ \t]+/); n = 0
  for (i = 1; i <= all; i++) if (raw[i] != "") tok[++n] = raw[i]
  return n
}

{
  line = clean($0)
  if (directive || line ~ /^[ \t]*#/) {
    if (!directive && pass == 1 && header) {
      n = tokenise(line)
      if (tok[2] == "define") declare(tok[3])
    }
    directive = ($0 ~ /\\$/)
    next
  }
  n = tokenise(line)
  for (i = 1; i <= n; i++) {
    if (pass == 1) { if (header) parse(tok[i], FILENAME SUBSEP FNR SUBSEP i) }
    else if (!((FILENAME, FNR, i) in enumerator)) { use(tok[i]); q3 = q2; q2 = q1; q1 = tok[i] }
  }
}

function declare(name) {
  if (!isword(name) || ((name, cur) in own)) return
  own[name, cur] = 1
  owners[name] = owners[name] " " cur
}

# Follows the header at namespace scope, a statement at a time; what is inside the
# braces of a function or a class is skipped, but for the enumerators of an enum: those
# of an unscoped enum are declared; those of an enum class, where they stand, are no use
# of a name of the same spelling.
function parse(t, at,    k) {
  if (body > 0) {
    if (t == "{") { kind[++depth] = "body"; body++; return }
    if (t == "}") { closeBrace(); return }
    if (kind[depth] == "enum" || kind[depth] == "scoped") {
      if (t == "(") enumParen++
      else if (t == ")") enumParen--
      else if (t == "," && enumParen == 0) { enumNext = 1; return }
      else if (enumNext && enumParen == 0 && kind[depth] == "enum") declare(t)
      else if (enumNext && enumParen == 0) enumerator[at] = 1
      enumNext = 0
    }
    return
  }
  if (paren > 0) {  # a parameter list, braces of default arguments included
    if (t == "(") paren++; else if (t == ")") paren--
    st[++nt] = t; return
  }
  if (t == ";") { if (!afterBody) statement(0); nt = 0; afterBody = 0; return }
  if (t == "{") {
    if (st[1] == "namespace" || (st[1] == "extern" && nt == 1)) {
      for (k = 2; k <= nt; k++) if (isword(st[k])) namespace[st[k]] = 1
      kind[++depth] = "ns"; nt = 0; return
    }
    k = statement(1)
    kind[++depth] = (k == "enum" || k == "scoped") ? k : "body"; body++
    enumNext = 1; enumParen = 0
    pendingAfter = (k != "function")  # a class or a braced initialiser ends with a ;
    nt = 0; return
  }
  if (t == "}") { closeBrace(); return }
  if (afterBody) return  # declarators after a class body
  if (t == "(") paren++
  st[++nt] = t
}

function closeBrace(   k) {
  if (depth == 0) return
  k = kind[depth--]
  if (k == "ns") { nt = 0; afterBody = 0; return }
  if (--body == 0) { nt = 0; paren = 0; afterBody = pendingAfter }
}

# Declares the name that the statement st[1..nt] declares, if any; says what it is:
# "function", "enum" (unscoped), "scoped" (enum class), "class" or "other".
function statement(atBrace,    i, j, a, k) {
  i = 1
  while (st[i] == "template") {
    i++
    if (st[i] != "<") break
    for (a = 0; i <= nt; i++) { if (st[i] == "<") a++; else if (st[i] == ">" && --a == 0) break }
    i++
  }
  if (i > nt) return "other"
  for (j = i; j <= nt; j++) if (st[j] == "operator") return "function"  # found by its operands
  if (st[i] == "using") { if (st[i + 2] == "=") declare(st[i + 1]); return "other" }
  if (st[i] == "static_assert" || st[i] == "friend") return "other"
  if (st[i] == "typedef") {
    for (j = i; j < nt; j++) if (st[j] == "(" && st[j + 1] == "*") return declareAfter(j + 1)
    for (j = nt; j > i; j--) if (isword(st[j])) { declare(st[j]); break }
    return "other"
  }
  j = i; while (st[j] in specifier) j++
  if (st[j] == "enum" || st[j] == "class" || st[j] == "struct" || st[j] == "union") {
    k = (st[j] == "enum") ? "enum" : "class"
    j++
    if (k == "enum" && (st[j] == "class" || st[j] == "struct")) { j++; k = "scoped" }
    if (atBrace) { declare(st[j]); return k }
    # class X; or enum class X : int; only names what is defined elsewhere.
    if (j == nt || st[j + 1] == ":") return "other"
  }
  for (a = 0; i <= nt; i++) {
    if (st[i] == "<") a++
    else if (st[i] == ">" && a > 0) a--
    else if (a > 0) continue
    else if (st[i] == "[" && st[i + 1] == "[") { while (i < nt && !(st[i] == "]" && st[i + 1] == "]")) i++; i++ }
    else if (st[i] == "(" && (st[i - 1] in attribute)) i = closing(i)
    else if (st[i] == "(") {
      if (st[i + 1] == "*" || st[i + 1] == "&") return declareAfter(i + 1)  # a function pointer
      # A definition of a member (X::f) belongs to its class.
      if (isword(st[i - 1]) && st[i - 2] != ":" && st[i - 2] != "~") declare(st[i - 1])
      return "function"
    }
    else if (st[i] == "=" || st[i] == "[") break
  }
  # A variable or a constant: its name is the last word before = or [ or the end.
  for (i--; i >= 1; i--) if (isword(st[i])) { if (st[i - 1] != ":") declare(st[i]); break }
  return "other"
}

function declareAfter(i) {
  for (; i <= nt; i++) if (isword(st[i])) { declare(st[i]); break }
  return "other"
}

function closing(i,    p) {
  for (p = 0; i <= nt; i++) { if (st[i] == "(") p++; else if (st[i] == ")" && --p == 0) return i }
  return nt
}

# A word of the part being read, after the words q3 q2 q1.
function use(t,    m, o, k, e) {
  if (!(t in owners) || ((t, cur) in own)) return
  # A member (x.Name, x->Name, Class::Name) is not the namespace-scope name it spells.
  if (q1 == "." || (q1 == ">" && q2 == "-")) return
  if (q1 == ":" && q2 == ":" && isword(q3) && !(q3 in namespace)) return
  m = split(owners[t], o, " ")
  for (k = 1; k <= m; k++) {
    if (o[k] == cur) continue
    e = cur SUBSEP o[k]
    if (!(e in edge)) { edge[e] = t; names[e] = t }
    else if (!((e, t) in named)) names[e] = names[e] ", " t
    named[e, t] = 1
  }
}

END {
  for (i = 2; i <= np; i++) {
    p = parts[i]
    for (j = i - 1; j >= 1 && parts[j] > p; j--) parts[j + 1] = parts[j]
    parts[j + 1] = p
  }
  if (graph) {
    for (i = 1; i <= np; i++) for (j = 1; j <= np; j++)
      if ((parts[i], parts[j]) in edge) print parts[i] " -> " parts[j] " (" names[parts[i], parts[j]] ")"
    exit 0
  }
  for (i = 1; i <= np; i++) for (j = 1; j <= np; j++) reach[i, j] = ((parts[i], parts[j]) in edge)
  for (k = 1; k <= np; k++) for (i = 1; i <= np; i++) if (reach[i, k])
    for (j = 1; j <= np; j++) if (reach[k, j]) reach[i, j] = 1
  # Each knot of parts that reach each other, and in it, for each of its parts, a
  # shortest circle through that part: together they name every part of the knot.
  found = 0
  for (u = 1; u <= np; u++) {
    if (!reach[u, u] || (u in knot)) continue
    for (v = 1; v <= np; v++) if (reach[u, v] && reach[v, u]) knot[v] = u
    for (v = 1; v <= np; v++) if ((v in knot) && knot[v] == u) {
      c = circle(v)
      if (!(c in told)) { told[c] = 1; print "call circle: " c; found = 1 }
    }
  }
  if (found) print "(scripts/check-call-circles.sh --graph lists every use between the parts)"
  exit found
}

# A shortest circle from part u back to it through its knot, breadth first, told from
# its first part in order: "a -> b (Name) -> a (Name)".
function circle(u,    q, from, head, tail, x, y, m, path, first, k, s, a, b) {
  split("", from); q[1] = u; from[u] = 0; head = 1; tail = 1
  while (head <= tail) {
    x = q[head++]
    if ((parts[x], parts[u]) in edge) break
    for (y = 1; y <= np; y++)
      if ((y in knot) && knot[y] == knot[u] && !(y in from) && ((parts[x], parts[y]) in edge)) { from[y] = x; q[++tail] = y }
  }
  for (m = 0; x != 0; x = from[x]) path[++m] = x  # x back to u
  first = m
  for (k = 1; k <= m; k++) if (path[k] < path[first]) first = k
  s = parts[path[first]]
  for (k = first; ; ) {
    a = path[k]; k = (k == 1) ? m : k - 1; b = path[k]
    s = s " -> " parts[b] " (" edge[parts[a], parts[b]] ")"
    if (k == first) break
  }
  return s
}
' pass=1 $files pass=2 $files
