// Whether the program has begun to end, known on every thread at once. From the first
// step of any ending (quit, the main window's going, WM_QUIT, the session's end, a crash)
// nothing of another program's window changes but what gives it back: a change that
// landed after the give-back would stay. An action that changes windows across pauses (a
// switch) says so while it runs, so that a crash on another thread can give it a moment to
// see the ending and stop first.
#pragma once

#include <windows.h>

// Whether an ending has begun.
bool ProgramEnding();

// Begins the ending; the hook runs once, for whichever ending comes first, on whatever
// thread it runs. Allocates nothing and takes no lock, so a crash may call it.
void BeginEnding();
void WhenTheEndingBegins(void (*hook)());

// A program that ends begins no more; tests that build its main window in their own
// process end it many times over, and each new window starts as the program does.
void ForgetTheEndingForTests();

// Held by an action for as long as it changes windows across pauses.
class ChangingWindows {
 public:
  ChangingWindows();
  ~ChangingWindows();
  ChangingWindows(const ChangingWindows&) = delete;
  ChangingWindows& operator=(const ChangingWindows&) = delete;
};

// On another thread than the one that changes windows: waits that long at most for the
// running action to see the ending and stop. Allocates nothing.
void WaitForChangesToStop(DWORD milliseconds);
