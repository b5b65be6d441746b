// What ends the program on an exception that nothing catches. The standard library's
// own handler prints the exception's demangled type name to a console the program does
// not have, and brings the whole demangler, a fifth of the program file, along with it.
// This one gives back the windows Tovrin changed (as a crash does, core/window_record.h),
// without allocating, and ends the program as that handler does, with std::abort.
#include <cstdlib>

#include "core/window_record.h"

namespace __gnu_cxx {
[[noreturn]] void __verbose_terminate_handler() {
  GiveBackAsTheProcessDies();
  std::abort();
}
}  // namespace __gnu_cxx
