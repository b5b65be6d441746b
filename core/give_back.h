// Giving back what Tovrin changed on other programs' windows, from the records it wrote on
// them (core/window_record.h): one window, every window at an ending, and at start-up those
// an ended instance left. Whatever ends the program, the windows it still has records of
// are given back: by itself when it quits, when its message loop is ended from outside,
// when the session ends, on a crash and in the terminate handler; by the next start when
// it was killed. An ending must be over within about a second whatever other programs do,
// and on a crash may find no memory and a lock held for good: nothing here allocates on
// an ending's way.
#pragma once

#include <windows.h>

// Gives the window back as its record says, and the record goes. A window Tovrin hid is
// shown again at once, in the placement it had (maximised, minimised), whether or not the
// hide has landed yet: the show queues behind it. A hide still queued behind a call of
// ours that waits for the program would land after the show, so while such a call is on
// its way the record stays, all of it, for a later give-back. Taking WS_EX_LAYERED off
// waits for the window's program: with kUntilItAnswers it is done, as long as that takes;
// otherwise the window is made opaque and that part of the record stays. Allocates
// nothing.
constexpr DWORD kUntilItAnswers = INFINITE;
void GiveBackWindow(HWND window, DWORD wait = 0);

// Every window that this process has a record of, within about a second whatever their
// programs do: first, for every window, what waits for no program (a hidden window shown,
// opacity and topmost state back); then what waits for a program, for all the windows at
// once, so that one program that does not answer costs only its own window. What could
// not be given back in that time keeps its record for the next start. Allocates nothing.
void GiveBackOwnChanges();

// How many windows the last give-back of this process looked at: those it changed, and
// the whole desktop only when it changed too many to keep.
int WindowsLookedAtByTheLastGiveBack();

// The program ends (it quits, its window goes, the session ends): it changes nothing
// more from here on, and gives back every window it has a record of.
void GiveBackForGood();

// What a crash and the terminate handler do: the same, on whatever thread crashed, once
// the running switch has had a moment to stop. Allocates nothing.
void GiveBackAsTheProcessDies();

// Ends the process at once, once a crash or a fatal error has given back what it could:
// no handler of its own runs any more, and neither the run time nor the system shows a
// box that waits for a click while the dead program keeps its hotkeys and tray icon.
// The fault, or a fail-fast one where none is given, goes to Windows Error Reporting,
// which starts the program again as it registered. Allocates nothing.
constexpr DWORD kFatalErrorExitCode = 3;  // what std::abort would have ended with
[[noreturn]] void EndAtOnce(EXCEPTION_POINTERS* fault = nullptr);

// Makes ready what the endings' give-back needs: the threads for the calls that wait for
// other programs, made now since a crash may leave no memory to make them, and the
// give-back when an exception ends the program, which then ends it at once.
void PrepareGiveBack();

// At start-up, once the main window is up: the windows recorded by a process that is not
// a running instance of the program (killed, say), this process's own id included:
// nothing is changed yet, so such a record is an ended instance's whose id the system
// gave this one. Those of a running instance are left to it. The records become this
// process's, and the windows are given back in their turn without waiting for their
// programs: nothing the user asks meanwhile runs before the walk is over, and anything
// asked of such a window afterwards lands after its give-back. Reads one property of a
// window with no record. How many windows it looked at.
int GiveBackChangesOfEndedInstances();
