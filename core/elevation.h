// Windows the program cannot change. Windows keeps a program from changing the windows
// of a program of a higher integrity level (User Interface Privilege Isolation): showing,
// hiding, moving, layering them and writing properties on them fail or silently do
// nothing. That is an elevated program's, and also one with UI access (an on-screen
// keyboard, a magnifier), which runs above medium without being elevated. Such a window
// is recognised before anything is asked of it, from the integrity level of its
// process's token against this program's own, so that an action can leave it alone and
// say why. A process whose token cannot be read (another user's, at the same level) is
// not refused here: its window's record is written or refused as the window itself
// decides (core/window_changes.h).
#pragma once

#include <windows.h>

#include <functional>

// The integrity level of a process's token, its mandatory label's last part
// (SECURITY_MANDATORY_MEDIUM_RID and so on); kIntegrityUnknown where the process or its
// token cannot be opened or read.
constexpr DWORD kIntegrityUnknown = ~static_cast<DWORD>(0);
DWORD IntegrityLevelOf(DWORD processId);

// Asks once for this program's own level, which never changes while it runs. Done at
// start-up, so that the first press of the hotkey does not wait for the answer.
void LearnOwnIntegrityLevel();

// Whether the window belongs to a program of a higher integrity level than this one.
// False for 0, for a handle that names no window, and where either level is unknown:
// there is nothing to refuse. The last few programs met are asked once and held open
// meanwhile, so that their ids name no other program: the hotkey's path asks no token
// again.
bool BeyondOurRights(HWND window);

// Replaces the token query that BeyondOurRights asks, for this process and for the
// window's; returns the one it replaces. For tests: every process has the same level
// under Wine.
using IntegrityQuery = std::function<DWORD(DWORD processId)>;
IntegrityQuery SetIntegrityQuery(IntegrityQuery query);
