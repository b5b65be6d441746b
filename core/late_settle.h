// A change that lands late, on its window's helper thread (window 1 given back once its
// program answers again), leaves its record to be let go here, on the GUI thread. The
// helper threads only make calls: a record let go there could be the one the GUI thread
// is just now asking a new change under, and that change would then land with no record.
#pragma once

#include <windows.h>

// Once no call of ours is on its way to the window any more, the parts of its record
// that it matches go, topmost state and layering; what it does not match stays for a
// give-back.
void SettleOnceLanded(HWND window);
