// Windows that are visible and still not on screen. The desktop window manager cloaks a
// window on another virtual desktop, a suspended Store app's frame, and one whose own
// program cloaked it: such a window keeps WS_VISIBLE, and only the window manager
// (DwmGetWindowAttribute, DWMWA_CLOAKED) tells. dwmapi.dll is looked up at run time, so
// the program imports nothing more for it.
#pragma once

#include <windows.h>

#include <functional>

// Loads dwmapi.dll and asks it once about a window of our own. A system whose window
// manager cannot answer even for that one cloaks no window (Windows before 8, and Wine,
// which answers E_NOTIMPL): WindowCloaked then asks nothing at all. At start-up, so that
// the hotkey's path loads nothing and, where nothing cloaks, asks nothing more.
void LearnWhetherWindowsCloak(HWND own);

// Whether the window manager keeps the window off screen. False for 0, for a handle that
// names no window, and where nothing cloaks. The window's program is not asked.
bool WindowCloaked(HWND window);

// Replaces the query WindowCloaked makes; returns the one it replaces. For tests: Wine
// cloaks no window.
using CloakQuery = std::function<bool(HWND window)>;
CloakQuery SetCloakQuery(CloakQuery query);
