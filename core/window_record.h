// The record that Tovrin keeps on every window of another program that it changes.
// Before it hides a window, makes it layered or changes its opacity, or moves it into
// or out of the topmost band, it writes on that window, in window properties that every
// process can read, which process changed it and how the window was: visible or not,
// its layering (none, its own opacity and colour key, or layers it draws itself), in
// the topmost band or not. Nothing goes to disk. A part of the record goes as soon as
// the window is as it was again, or when the change has become what the user asked for
// (Ctrl+1 showing window 2 settles its hide; a completed switch settles window 1's
// show). Whatever ends the program, the windows it still has records of are given back:
// by itself when it quits, when its message loop is ended from outside, when the
// session ends, on a crash and in the terminate handler; by the next start when it was
// killed.
#pragma once

#include <windows.h>

#include "core/layering.h"

// The process whose record the window carries; 0 for none.
DWORD RecordOwnerOf(HWND window);

// Whether the window is hidden by Tovrin: its record says which instance hid it.
bool HiddenByTovrin(HWND window);

// Before a hide: a window that is visible gets in its record that this process hid it;
// one that its own program has hidden is not recorded, and so is never shown by a
// give-back. True when the window carries a record of a hide by Tovrin: written now, or
// left by an earlier hide whose show may still be on its way. visible: as just read.
bool RecordHide(HWND window, bool visible);

// The record, then the hide, as a switch hides window 2.
bool HideAndRecord(HWND window);

// Before the switch shows window 1: whether it was visible.
void RecordVisibility(HWND window);
// Before its layering or opacity changes.
void RecordLayering(HWND window);
// Before it is moved into or out of the topmost band; whether it is in it now, where that
// was just read.
void RecordTopmost(HWND window);
void RecordTopmost(HWND window, bool topmost);

// The window is shown, as the user asked, or was shown by some other hand: its
// visibility is no longer Tovrin's to give back.
void SettleVisibility(HWND window);
// The parts of the record that the window now matches go, once no call of ours is still
// on its way to it: one that lands later could undo the match. Safe on any thread.
void SettleLayeringIfAsRecorded(HWND window);
void SettleTopmostIfAsRecorded(HWND window);
// Once the move out of (or into) the topmost band has landed, as the switch asked.
void SettleTopmost(HWND window);

// Gives the window back as its record says, and the record goes. A window Tovrin hid is
// shown again at once, in the placement it had (maximised, minimised), whether or not the
// hide has landed yet: the show queues behind it. A hide still queued behind a call of
// ours that waits for the program would land after the show, so that part of the record
// stays while such a call is on its way. The rest waits while a call of ours is
// still on its way to the window, since it could land after the give-back: that part of
// the record stays for a later one. Taking WS_EX_LAYERED off waits for the window's
// program: with kUntilItAnswers it is done, as long as that takes; otherwise the window
// is made opaque and that part of the record stays. Allocates nothing.
constexpr DWORD kUntilItAnswers = INFINITE;
void GiveBackWindow(HWND window, DWORD wait = 0);

// The same on the window's helper thread, waited for a moment; one whose program does not
// answer is given back once it does, and its record goes then.
void GiveBackWhenItAnswers(HWND window);

// Every window that this process has a record of, within about a second whatever their
// programs do: first, for every window, what waits for no program (a hidden window shown,
// opacity and topmost state back); then what waits for a program, for all the windows at
// once, so that one program that does not answer costs only its own window. What could
// not be given back in that time keeps its record for the next start. The windows are
// those this process wrote a record on, known without a walk of the desktop unless there
// were too many to keep. Allocates nothing, so it also runs on a crash with the heap in
// ruins.
void GiveBackOwnChanges();

// How many windows the last give-back of this process looked at: those it changed, and
// the whole desktop only when it changed too many to keep.
int WindowsLookedAtByTheLastGiveBack();

// The program ends (it quits, its window goes, the session ends): it changes nothing
// more from here on, and gives back every window it has a record of.
void GiveBackForGood();
// Whether an ending has begun: from then on nothing of another program's window changes
// but what gives it back.
bool ProgramEnding();

// A program that ends begins no more; tests that build its main window in their own
// process end it many times over, and each new window starts as the program does.
void ForgetTheEndingForTests();

// Called once, first thing in whichever ending comes first, on whatever thread it runs (a
// crash's included); must allocate nothing and take no lock.
void WhenTheEndingBegins(void (*hook)());

// At start-up: the windows recorded by a process that is not a running instance of the
// program (killed, say), this process's own id included: nothing is changed yet, so such
// a record is an ended instance's whose id the system gave this one. Those of a running
// instance are left to it; a window whose program does not answer is given back once it
// does.
void GiveBackChangesOfEndedInstances();

// Held by an action for as long as it changes windows across pauses (a switch). A crash
// on another thread waits, for a second at most, until the action has seen that the
// program is ending and stopped, so that none of its changes lands after the give-back.
class ChangingWindows {
 public:
  ChangingWindows();
  ~ChangingWindows();
  ChangingWindows(const ChangingWindows&) = delete;
  ChangingWindows& operator=(const ChangingWindows&) = delete;
};

// Makes ready at start-up what the endings' give-back needs: the threads for the calls
// that wait for other programs, made now since a crash may leave no memory to make them,
// and the give-back when an exception ends the program. Called on the thread that changes
// windows.
void PrepareGiveBack();

// What a crash and the terminate handler do: nothing is changed any more, and every
// window this process changed is given back. Allocates nothing.
void GiveBackAsTheProcessDies();
