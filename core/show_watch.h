// Noticing that a window Tovrin hid is shown again by another hand: its own program
// (from its tray icon, say), the user, another tool. From then on whether it is shown is
// its program's business again, and its record no longer says that Tovrin hid it, so
// that no give-back ever shows a window its program has since hidden itself.
//
// On Windows a WinEvent hook on that window's process reports every show at once
// (EVENT_OBJECT_SHOW, delivered out of context to this thread), even a show that its
// program undoes a moment later; a show reported from before the hide does not count.
// Wine raises no such event when a window is shown, so the watched windows are also
// looked at four times a second: one that was seen hidden since Tovrin hid it and is
// visible now has been shown again. That look misses a show undone within a quarter of a
// second, which the hook does not.
#pragma once

#include <windows.h>

// Watches a window that was just hidden and recorded, until it is shown by any hand or
// its record goes.
void WatchForShow(HWND window);
