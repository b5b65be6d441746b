// What ends the program on an error it cannot go on from.
#pragma once

// Gives back every window Tovrin changed, without allocating, and ends the program as
// an uncaught exception would, with std::abort.
[[noreturn]] void EndOnFatalError();
