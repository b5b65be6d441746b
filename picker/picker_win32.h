// The picker's entry points over the real display and the real windows.
#pragma once

#include <windows.h>

// Frames window on the display, or takes the frame down (erase); see picker/frame.h.
void HighlightWindow(HWND window = nullptr, bool erase = false);

// The window under the mouse pointer, nullptr for none; see picker/window_under_pointer.h.
HWND WindowUnderPointer();
// The same search for a point on the screen, where the pointer was at some moment.
HWND WindowUnderPoint(POINT at);

// Whether the window is one the picker never designates: the desktop, a taskbar, one
// of this program's own windows, or a child of one of them; see off_limits_win32.cpp.
bool OffLimits(HWND window);
