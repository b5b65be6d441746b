// Calls for the program's endings that may wait for other programs (taking WS_EX_LAYERED
// off sends the window's program a message and waits for its answer). An ending must be
// over within about a second whatever other programs do, and on a crash may find no
// memory left and a lock held for good: so the first threads are made beforehand, and each
// takes the next window's call as soon as it is free, all at once; calls left waiting
// while every thread is held get threads of their own as long as the system gives them,
// so that a program that never answers holds one thread and its own window, and every
// other window is still served, however many programs are stuck. What has not returned by the deadline is left to the caller's record.
#pragma once

#include <windows.h>

// Makes the threads; called once at start-up. Without them no such call is made.
void PrepareEndingCalls();

// Makes call(windows[i]) for each window on the prepared threads, all at once, and waits
// until every call has returned or the tick count reaches the deadline. returned[i] tells
// which returned in time. Allocates nothing and takes no lock; safe on any thread.
void CallEachUntil(const HWND* windows, bool* returned, int count, void (*call)(HWND window), DWORD deadline);
