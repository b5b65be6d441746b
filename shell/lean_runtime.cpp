// The standard library's ways of reporting what it cannot do, for this program. The
// library throws (out of memory, a length beyond max_size, an empty std::function
// called); nothing in the program catches any of it, so each ends the program at once,
// giving back the windows the switch hid (shell/terminate.cpp), as the uncaught
// exception would have. Defined here, they keep the library's exception classes, and
// the strings and the random device those bring along, out of the program file: more
// than a third of it. They call the end directly, not std::terminate, whose object
// brings the exception runtime: the unwinder and the threads library it locks with.
#include <cstdlib>
#include <new>
#include <string>

#include "shell/terminate.h"

namespace std {
[[noreturn]] void __throw_bad_alloc() { EndOnFatalError(); }
[[noreturn]] void __throw_bad_array_new_length() { EndOnFatalError(); }
[[noreturn]] void __throw_bad_cast() { EndOnFatalError(); }
[[noreturn]] void __throw_bad_typeid() { EndOnFatalError(); }
[[noreturn]] void __throw_bad_exception() { EndOnFatalError(); }
[[noreturn]] void __throw_bad_function_call() { EndOnFatalError(); }
[[noreturn]] void __throw_logic_error(const char*) { EndOnFatalError(); }
[[noreturn]] void __throw_domain_error(const char*) { EndOnFatalError(); }
[[noreturn]] void __throw_invalid_argument(const char*) { EndOnFatalError(); }
[[noreturn]] void __throw_length_error(const char*) { EndOnFatalError(); }
[[noreturn]] void __throw_out_of_range(const char*) { EndOnFatalError(); }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { EndOnFatalError(); }
[[noreturn]] void __throw_runtime_error(const char*) { EndOnFatalError(); }
[[noreturn]] void __throw_range_error(const char*) { EndOnFatalError(); }
[[noreturn]] void __throw_overflow_error(const char*) { EndOnFatalError(); }
[[noreturn]] void __throw_underflow_error(const char*) { EndOnFatalError(); }

// The library's own copy of std::string's members is built with exception tables and
// catch clauses, which bring the unwinder and the exception runtime along. Made here,
// as the rest of the program is made, without them (nothing in them can throw: every
// report above ends the program); the linker keeps only the members the program uses.
template class basic_string<char>;
}  // namespace std

// Out of memory ends the program the same way.
void* operator new(std::size_t size) {
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  EndOnFatalError();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
