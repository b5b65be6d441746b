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

// The window was just asked to hide: a watch already on it counts shows from now on. It
// asks nothing of the window's program, and so comes before anything that dispatches a
// report of a show from before the hide.
void HideAsked(HWND window);

// The user asked for the window to be shown (Ctrl+1): its record of a hide by Tovrin goes
// once it is seen shown with no call of ours still on its way to it. Until then a hide
// asked meanwhile, and every ending, still know that Tovrin hid it.
void SettleHideOnceShown(HWND window);

// Watches a window that was hidden at tick count hiddenAt and recorded, until it is
// shown by any hand or its record goes; seenHidden: the hide was seen to land. Made once
// the hide has landed or its program is busy, so that the calls that set up the watch do
// not compete with the hide itself.
void WatchForShow(HWND window, DWORD hiddenAt, bool seenHidden);
