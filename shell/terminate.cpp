// What ends the program on an error it cannot go on from: what the standard library
// cannot do (shell/lean_runtime.cpp), and std::terminate should anything bring it in.
// The windows Tovrin changed are given back first (as a crash does, core/window_record.h),
// without allocating, and the program ends at once (core/give_back.h): not through
// std::abort, whose run time may show a box in a program with windows and wait for a
// click, keeping the dead program alive with its hotkeys and its tray icon.
#include "shell/terminate.h"

#include "core/give_back.h"

void EndOnFatalError() {
  GiveBackAsTheProcessDies();
  EndAtOnce();
}

// The standard library's own handler prints the exception's demangled type name to a
// console the program does not have, and brings the whole demangler along with it.
// Nothing in the program calls std::terminate; should something come to, this handler
// stands in for the library's.
namespace __gnu_cxx {
[[noreturn]] void __verbose_terminate_handler() { EndOnFatalError(); }
}  // namespace __gnu_cxx
