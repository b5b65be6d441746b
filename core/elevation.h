// Windows the program cannot change. A program that runs without administrator rights
// cannot change the windows of an elevated one (User Interface Privilege Isolation):
// showing, hiding, moving and layering them fail or silently do nothing. Such a window
// is recognised before anything is asked of it, from the elevation of its process's
// token, so that an action can leave it alone and say why.
#pragma once

#include <windows.h>

#include <functional>

// Whether the process runs elevated. A process that cannot even be opened to query its
// token counts as elevated: only a process of higher rights refuses that.
bool ProcessElevated(DWORD processId);

// Asks once whether this program runs elevated, which never changes while it runs. Done
// at start-up, so that the first press of the hotkey does not wait for the answer.
void LearnOwnElevation();

// Whether the window belongs to an elevated program while this one is not elevated.
// False for 0 and for a handle that names no window: there is nothing to refuse. The
// last few programs met are asked once and held open meanwhile, so that their ids name
// no other program: the hotkey's path asks no token again.
bool BeyondOurRights(HWND window);

// Replaces the token query that BeyondOurRights asks, for this process and for the
// window's; returns the one it replaces. For tests: every process has the same rights
// under Wine.
using ElevationQuery = std::function<bool(DWORD processId)>;
ElevationQuery SetElevationQuery(ElevationQuery query);
