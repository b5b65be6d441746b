// What ends the program on an error it cannot go on from.
#pragma once

// Gives back every window Tovrin changed, without allocating, and ends the program at
// once, as a crash does.
[[noreturn]] void EndOnFatalError();
