// The message loop and "process pending events", shared by the main loop, the pauses
// of a switch and the title search, so that every path treats keys the same way; and
// the one wait that dispatches messages meanwhile.
#pragma once

#include <windows.h>

// Lets a form take a message before it is dispatched (Esc, Tab); true if taken.
using MessageFilter = bool (*)(MSG& msg);
void SetMessageFilter(MessageFilter filter);

// Filter, translate and dispatch one message.
void DispatchEvent(MSG& msg);

// Dispatches every queued message until the queue is empty or the next message is
// WM_QUIT, which stays queued for the loop that owns it.
void ProcessPendingEvents();

// Called when a wait that dispatches finds WM_QUIT queued: whatever waits across many
// such waits (a fade) learns at once that the program is to end, rather than once it is
// over and back in the loop that takes the quit.
void WhenQuitWaits(void (*hook)());

// What wakes a wait that dispatches: QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON |
// QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE | QS_HOTKEY, everything but
// raw input.
constexpr DWORD kDispatchWakeMask = 0xFF;

// Waits up to the given time (INFINITE: for ever) for the object to be signalled,
// dispatching messages as they come; true when it was signalled in time, false when
// the time is up or the object cannot be waited for. Without an object (0) it only
// dispatches until the time is up, and answers false.
bool WaitDispatching(HANDLE object, DWORD milliseconds);

// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop();
