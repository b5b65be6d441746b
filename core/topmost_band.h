// The topmost band, as a window and the windows it owns stand in it. Windows moves owned
// windows with their owner: out of the band too (SetWindowPos: "When a topmost window is
// made non-topmost, its owners and its owned windows are also made non-topmost"). So a
// window that a switch pins and takes out again would take its program's palettes out
// with it; the record keeps which of them were on top (core/window_record.h).
#pragma once

#include <windows.h>

// Whether the window is in the topmost band.
bool IsTopmostWindow(HWND window);

// Whether owner is the window's owner, or its owner's, and so on.
bool OwnedBy(HWND window, HWND owner);

// The windows of the owner's thread that it owns and that are in the topmost band now,
// up to kMostOwnedOnTop of them: the visible ones first, then hidden ones while there is
// room. Nothing is allocated.
constexpr int kMostOwnedOnTop = 8;
int OwnedOnTopNow(HWND owner, HWND (&owned)[kMostOwnedOnTop]);
