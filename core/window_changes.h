// The one way Tovrin changes a window of another program. Every change an action asks
// (hide, show, opacity and layering, topmost, foreground) comes through here, and here
// alone it is made sure that:
// - nothing changes once the program has begun to end: the ending gives windows back, and
//   a change that landed after it would stay;
// - the part of the window's record that the change touches is written first, so that
//   whatever ends the program, the window can be given back (core/window_record.h);
// - the call goes in the window's turn, behind every call of ours still on its way to it,
//   and counts as on its way until it has returned (platform/window_calls.h). A part of
//   the record goes only once nothing of ours is on its way to the window and the window
//   is as the record says or as the user asked.
// The actions say what the user wants; this file says how it reaches the window.
#pragma once

#include <windows.h>

#include <functional>

// The part of the window's record a change touches, written before the change is asked.
enum class Touches { Nothing, Visibility, Layering, Topmost };

// How long an action waits for a program that is busy for a moment, messages dispatched
// meanwhile, before it counts as not answering.
constexpr DWORD kBusyProgramMilliseconds = 1000;

// A change whose call never waits for the window's program (ShowWindowAsync,
// SetLayeredWindowAttributes, SetForegroundWindow, SetWindowPos with SWP_ASYNCWINDOWPOS).
// False when it was refused, or queued behind calls of ours still on their way.
bool ChangeInTurn(HWND window, Touches part, std::function<void()> call);

// A change whose call may wait for the window's program (SetWindowLong, ShowWindow): made
// on the window's helper thread and waited for that long at most, messages dispatched
// meanwhile; a program the system counts hung is not waited for. False when it was
// refused or did not return in time; it lands when the program answers all the same.
bool ChangeWithin(HWND window, Touches part, std::function<void()> call, DWORD milliseconds);

// A change queued behind the window's other calls and not waited for at all.
bool ChangeLater(HWND window, Touches part, std::function<void()> call);

// Hides the window. One that is visible gets in its record, first, that Tovrin hid it; one
// its own program has hidden is not recorded, and so is never shown by a give-back. True
// when it was recorded. visible: as just read, so that the hotkey's path does not ask again.
bool HideRecorded(HWND window, bool visible);

// Shows the window as the user asked (Ctrl+1). Its record of a hide goes once the show has
// landed: until then a hide asked meanwhile, and every ending, still know that Tovrin hid it.
void ShowAsAsked(HWND window, int command);
