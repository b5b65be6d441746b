#!/bin/sh
# Runs scripts/check-call-circles.sh on small trees made here, each with a core/ of a few
# parts, and compares what it prints and its exit status with what each tree calls for:
# the check must find a circle of three parts and one made through a header alone, name
# every part of a knot, and find none where a name only appears in a comment, a literal,
# an enum class or a member, or where a call goes through a std::function handed in at
# run time.
set -eu
check=$(cd "$(dirname "$0")" && pwd)/check-call-circles.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# tree NAME: a new, empty tree for the next case.
tree() { tree=$work/$1; mkdir -p "$tree/core"; }
# put PATH LINE...: writes the lines as that file of the tree.
put() { file=$tree/$1; shift; printf '%s\n' "$@" > "$file"; }
# expect STATUS OUTPUT [ARGUMENT...]: the check, run at the top of the tree, exits with
# STATUS and prints OUTPUT.
expect() {
  want_status=$1 want=$2; shift 2
  status=0
  got=$(cd "$tree" && sh "$check" "$@" 2>&1) || status=$?
  if [ "$status" != "$want_status" ] || [ "$got" != "$want" ]; then
    printf 'FAILED in %s (%s): exit %s, printed:\n%s\n-- wanted exit %s and:\n%s\n' \
      "$(basename "$tree")" "$*" "$status" "$got" "$want_status" "$want"
    failed=1
  fi
}
hint='(scripts/check-call-circles.sh --graph lists every use between the parts)'

# A chain a -> b -> c. b calls back into a only through the hook a hands it; b and c
# spell a's names only where they name nothing of a's.
chain() {
  put core/a.h '#pragma once' 'struct Aspect { int size = 0; };' 'void StartA();'
  put core/a.cpp '#include "core/a.h"' '#include "core/b.h"' \
    'void StartA() {' '  SetBeeHook([] { StartA(); });' '  Bee(Aspect{}.size);' '}'
  put core/b.h '#pragma once' '#include <functional>' \
    'void SetBeeHook(std::function<void()> hook);' 'int Bee(int n);' \
    '// Why a hook: Bee wakes StartA again, and a is above b.' \
    'enum class Step { StartA, Other };'
  put core/b.cpp '#include "core/b.h"' '#include "core/c.h"' \
    'namespace {' 'std::function<void()> hook;' 'const char* kWho = "Aspect of StartA";' '}' \
    'void SetBeeHook(std::function<void()> h) { hook = std::move(h); }' \
    "int Bee(int n) { if (Step::StartA != Step::Other) hook(); return Sea(n) + 'A'; }"
  put core/c.h '#pragma once' '/* Sea is what b asks before it wakes' '   StartA with an Aspect */' \
    'int Sea(int n);'
  put core/c.cpp '#include "core/c.h"' '#include "platform/sizes.h"' \
    'int Sea(int n) { return Sizes::Aspect + sizes().StartA * n + sizes()->StartA; }'
  put core/c_test.cpp '#include "core/a.h"' 'TEST(Sea, Starts) { StartA(); }'
}
tree chain; chain
expect 0 ''
expect 0 'core/a -> core/b (SetBeeHook, Bee)
core/b -> core/c (Sea)' --graph

# The same chain closed: c takes a's function as a pointer.
tree three; chain
put core/c.cpp '#include "core/c.h"' '#include "core/a.h"' \
  'int Sea(int n) { void (*again)() = StartA; again(); return n; }'
expect 1 "call circle: core/a -> core/b (SetBeeHook) -> core/c (Sea) -> core/a (StartA)
$hint"
expect 0 'core/a -> core/b (SetBeeHook, Bee)
core/b -> core/c (Sea)
core/c -> core/a (StartA)' --graph

# x's header alone calls y through y's function pointer; y's .cpp uses a constant of x's
# internal header, in its namespace.
tree header
put core/x.h '#pragma once' '#include "core/y.h"' 'inline int Ex() { return whyHook(); }'
put core/x_internal.h '#pragma once' 'namespace ex {' 'constexpr int kExLimit = 3;' '}'
put core/y.h '#pragma once' 'int Why();' 'extern int (*whyHook)();'
put core/y.cpp '#include "core/y.h"' '#include "core/x_internal.h"' 'int Why() { return ex::kExLimit; }'
expect 1 "call circle: core/x -> core/y (whyHook) -> core/x (kExLimit)
$hint"

# A knot of two circles through m: both are named, each once.
tree knot
put core/k.h 'enum Mode { kFast, kSlow };'
put core/k.cpp '#include "core/k.h"' 'void Kick() { Em(); }'
put core/m.h 'void Em();'
put core/m.cpp 'void Em() { for (int i = 0; i < EN_TIMES; i++) Oh(); }'
put core/n.h '#ifndef N_H' '#define N_H' '#define EN_TIMES 2' '#endif'
put core/n.cpp 'void En() { Em(); }'
put core/o.h 'void Oh();'
put core/o.cpp 'void Oh() { Level(kFast); }'
expect 1 "call circle: core/k -> core/m (Em) -> core/o (Oh) -> core/k (kFast)
call circle: core/m -> core/n (EN_TIMES) -> core/m (Em)
$hint"

# Run anywhere but the top of the sources, the check says so instead of passing.
tree nowhere
rmdir "$tree/core"
expect 2 "$check: no folder core here; run from the top of the sources"

exit $failed
