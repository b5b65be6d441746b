// Calls on another program's window that wait for that program. SetWindowLong,
// ShowWindow and a synchronous SetWindowPos send a message to the window's thread and
// wait for its answer, so a program that has stopped answering would hold our only
// thread, and with it every hotkey, for as long as it hangs. Such a call is made on a
// helper thread of that window's instead, while the GUI thread waits for it as a pause
// waits, dispatching its messages, and gives up waiting at a deadline. A call that was
// not answered in time still runs when the program answers again, and later calls for
// the same window queue behind it, so they reach the window in the order they were made.
// With no helper thread to be had, or no memory to note it in as on its way, such a call
// is not made at all.
// The helper threads make platform calls only; the program's state stays on the GUI
// thread.
#pragma once

#include <windows.h>

#include <functional>

// How long the GUI thread waits for another program's answer.
constexpr DWORD kAnswerDeadlineMilliseconds = 250;

// Runs the call and tells whether it ran within the deadline (that many milliseconds). A
// window of this thread (or no window at all) cannot make it wait: the call is made at
// once. Otherwise it is made on the window's helper thread; when an earlier call for the
// window is still unanswered it is only queued and the answer is false at once. When it
// cannot be made on a helper thread, it is not made at all, and the answer is false.
bool CallWithin(HWND window, std::function<void()> call, DWORD milliseconds = kAnswerDeadlineMilliseconds);

// For calls that never wait for the window's program (SetLayeredWindowAttributes,
// SetForegroundWindow, ShowWindowAsync, SetWindowPos with SWP_ASYNCWINDOWPOS): made at
// once, unless calls for the window are still waiting for its program; then it is queued
// behind them so as not to overtake them. True when it was made at once.
bool CallInTurn(HWND window, std::function<void()> call);

// For calls that may wait for the window's program but need no answer now: always made
// on the window's helper thread, behind what is queued there. Never waits. False when no
// helper thread can make it: the call is then not made at all.
bool CallWithoutWaiting(HWND window, std::function<void()> call);

// Whether the window's program takes its messages now: no call of ours still waits for
// it, the system does not count it hung, and it answers WM_NULL within the deadline.
bool WindowAnswers(HWND window);

// Whether the window's program answers within that time: every call of ours still on its
// way to it has landed, and it has taken a WM_NULL after them. A program that is busy for
// a moment is waited for, dispatching messages meanwhile; one the system counts hung is
// not.
bool WindowAnswersWithin(HWND window, DWORD milliseconds);

// Whether calls made for the window have not all returned yet, the one this thread is
// making aside: such a call may still change the window after anyone has looked at it.
// Safe on any thread, with no memory to be had and no lock taken.
bool CallsOnTheirWay(HWND window);

// Waits, without dispatching, until no call for any window is on its way, for that long
// at most; true when none is. Safe on any thread, allocates nothing.
bool WaitForCallsToLand(DWORD milliseconds);

// For tests only: from now on, until called with false, no helper thread can be had, as
// when the system has none left to give.
void FailThreadCreationForTests(bool fail);
