#include "core/give_back.h"

#include "core/ending.h"
#include "core/layering.h"
#include "core/record_watch.h"
#include "core/window_changes.h"
#include "core/window_record.h"
#include "platform/ending_calls.h"
#include "platform/form.h"
#include "platform/window_calls.h"

namespace {

// A full walk of the top-level windows takes a few thousand steps at most; a walk that
// windows dying under it keep restarting ends all the same.
constexpr int kMaxWalkSteps = 1 << 16;
constexpr int kMaxWalkRestarts = 8;

// How long an ending may take for the windows it gives back, whatever their programs
// do; a crash on another thread first waits a moment for the running switch to stop.
constexpr DWORD kEndingMilliseconds = 800;
constexpr DWORD kSwitchStopMilliseconds = 300;
constexpr int kMostWaitedFor = 256;

int lookedAt = 0;

bool Visible(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// Fully opaque, which waits for no one, while the style bit has to wait for its program.
void MakeOpaque(HWND window) { SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA); }

// The window's layering as recorded, or as near as may be now; true when it is so and
// its part of the record may go.
bool LayeringGivenBack(HWND window, const Layering& before, DWORD wait) {
  const Layering now = LayeringOf(window);
  if (SameLayering(now, before)) return true;
  // Only taking the style bit off waits for the window's program.
  if (before.layered || !now.layered || wait == kUntilItAnswers) {
    ApplyLayering(window, before);
    return true;
  }
  MakeOpaque(window);
  return false;
}

// Shown again in the placement it was hidden in (maximised, minimised). Asked even of a
// window that looks visible: a hide of ours may still be on its way to a busy program,
// and the show lands after it. A window that is visible stays as it is. A hide still
// queued behind a call of ours that waits for the program would land after this show:
// while one is on its way, the record is what gets the window shown again later. True
// when the hide's part may go.
bool ShowAgain(HWND window, bool callsOnTheirWay) {
  ShowWindowAsync(window, SW_SHOWNA);
  return !callsOnTheirWay;
}

// Only what this process hid, on a window whose record another process answers for.
void GiveBackHide(HWND window) {
  if (VisibilityRecorded(window) == WasShown::Visible && ShowAgain(window, CallsOnTheirWay(window)))
    DropHidePart(window);
}

// Walks the top-level windows one by one with GetWindow, which needs no list and so no
// memory: EnumWindows and FindWindowEx build one. One property is read of a window with
// no record. The next window is read before the act: a window given back out of the
// topmost band may have moved down by then, and the windows between would be passed
// over. A window that dies under the walk ends its chain, and the walk starts again from
// the top; what it gave back already carries no record of an ended instance any more.
template <typename Act>
int ForEachRecordedWindow(Act act) {
  int steps = 0, restarts = 0;
  for (HWND window = GetTopWindow(nullptr); window && steps < kMaxWalkSteps; ++steps) {
    DWORD changedBy = 0, hiddenBy = 0;
    ReadRecordMarks(window, changedBy, hiddenBy);
    HWND next = GetWindow(window, GW_HWNDNEXT);
    if (changedBy || hiddenBy) act(window, changedBy, hiddenBy);
    if (!next && !IsWindow(window) && restarts++ < kMaxWalkRestarts) next = GetTopWindow(nullptr);
    window = next;
  }
  return steps;
}

// The windows an ending looks at: those this process wrote a record on, or, when there
// were too many to keep, every top-level window.
template <typename Act>
void ForEachKnownRecord(Act act) {
  lookedAt = 0;
  if (KnownWindowsOverflowed()) {
    lookedAt = ForEachRecordedWindow(act);
    return;
  }
  const int count = KnownWindowCount();
  for (int i = 0; i < count; ++i, ++lookedAt) {
    HWND window = KnownWindow(i);
    DWORD changedBy = 0, hiddenBy = 0;
    ReadRecordMarks(window, changedBy, hiddenBy);
    if (changedBy || hiddenBy) act(window, changedBy, hiddenBy);
  }
}

// Waits for no one: the hide of this process, on a window another process answers for;
// everything but the style bit on one it answers for itself.
void GiveBackAtOnce(HWND window, DWORD changedBy, DWORD hiddenBy) {
  const DWORD self = GetCurrentProcessId();
  if (RecordOwner(changedBy, hiddenBy) == self) {
    GiveBackWindow(window, 0);
  } else if (hiddenBy == self) {
    GiveBackHide(window);
  }
}

volatile DWORD endingDeadline = 0;

// On a thread of its own: once the calls still on their way to the window have landed,
// the rest, as long as its program takes.
void GiveBackWaiting(HWND window) {
  while (CallsOnTheirWay(window) && static_cast<LONG>(endingDeadline - GetTickCount()) > 0) Sleep(5);
  if (!CallsOnTheirWay(window)) GiveBackWindow(window, kUntilItAnswers);
}

// A record an ended instance left is given back the one way, as a change of this
// process's: each part in the window's turn, without waiting for its program, and each
// part goes once the window is as the record says. A switch asked of the window later
// lands after it, and keeps the older word of the record.
void GiveBackInTurn(HWND window) {
  TakeOverRecord(window);
  const WasShown shown = VisibilityRecorded(window);
  if (shown == WasShown::Visible) {
    // Its hide's part goes once the show has landed; a window that only says it was
    // visible (window 1 of a switch cut short) is visible already.
    ShowAsAsked(window, SW_SHOWNA);
    if (!HiddenByTovrin(window)) DropVisibilityPart(window);
  }
  if (const WasTopmost topmost = TopmostRecorded(window); topmost != WasTopmost::NoRecord) {
    const bool was = topmost == WasTopmost::Yes;
    ChangeTopmost(window, was, [window, was] {
      SetWindowPos(window, was ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    });
  }
  if (Layering before; LayeringRecorded(window, before)) {
    // Opaque at once where only the style bit waits for the window's program, as at an
    // ending: a program busy for long would otherwise keep its window unseen.
    if (!before.layered && LayeringOf(window).layered)
      ChangeInTurn(window, Touches::Nothing, [window] { MakeOpaque(window); });
    ChangeLater(window, Touches::Nothing, [window, before] { ApplyLayering(window, before); });
  }
  if (shown == WasShown::Hidden) {
    ChangeInTurn(window, Touches::Nothing, [window] {
      if (Visible(window)) ShowWindowAsync(window, SW_HIDE);
    });
    DropVisibilityPart(window);
  }
}

LONG WINAPI GiveBackThenCrash(EXCEPTION_POINTERS* fault) {
  GiveBackAsTheProcessDies();
  EndAtOnce(fault);
}

}  // namespace

void GiveBackWindow(HWND window, DWORD wait) {
  const bool onTheirWay = CallsOnTheirWay(window);
  // Shown first, the record after: never hidden without it.
  const WasShown shown = VisibilityRecorded(window);
  if (shown == WasShown::Visible && ShowAgain(window, onTheirWay)) DropVisibilityPart(window);
  Layering before;
  const bool layeringRecorded = LayeringRecorded(window, before);
  if (onTheirWay) {
    // Opaque at least, which waits for no one; a call that lands later may undo it, so
    // the rest of the record stays.
    if (layeringRecorded && LayeringOf(window).layered) MakeOpaque(window);
    return;
  }
  // Out of the topmost band first, and only then its layering back, as a switch ends.
  // The requests that do not wait reach the window's program even if this process is
  // gone by the time it takes them.
  if (const WasTopmost topmost = TopmostRecorded(window); topmost != WasTopmost::NoRecord) {
    SetWindowPos(window, topmost == WasTopmost::Yes ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    LetTopmostPartGo(window);
  }
  if (layeringRecorded && LayeringGivenBack(window, before, wait)) DropLayeringPart(window);
  if (shown == WasShown::Hidden) {
    if (Visible(window)) ShowWindowAsync(window, SW_HIDE);
    DropVisibilityPart(window);
  }
}

void GiveBackOwnChanges() {
  const DWORD deadline = GetTickCount() + kEndingMilliseconds;
  ForEachKnownRecord(GiveBackAtOnce);
  // What is left waits for the windows' programs: all at once, under one deadline.
  HWND waiting[kMostWaitedFor];
  bool returned[kMostWaitedFor];
  int count = 0;
  ForEachKnownRecord([&](HWND window, DWORD changedBy, DWORD hiddenBy) {
    if (RecordOwner(changedBy, hiddenBy) == GetCurrentProcessId() && count < kMostWaitedFor) waiting[count++] = window;
  });
  endingDeadline = deadline;
  CallEachUntil(waiting, returned, count, GiveBackWaiting, deadline);
}

int WindowsLookedAtByTheLastGiveBack() { return lookedAt; }

void GiveBackForGood() {
  BeginEnding();
  GiveBackOwnChanges();
}

void GiveBackAsTheProcessDies() {
  BeginEnding();
  WaitForChangesToStop(kSwitchStopMilliseconds);
  GiveBackOwnChanges();
}

void EndAtOnce(EXCEPTION_POINTERS* fault) {
  // No handler of the process and no box of the system's waits for a click: the fault
  // goes straight to Windows Error Reporting, which starts the program again as it
  // asked (shell/restart.h).
  RaiseFailFastException(fault ? fault->ExceptionRecord : nullptr, fault ? fault->ContextRecord : nullptr,
                         FAIL_FAST_NO_HARD_ERROR_DLG);
  // Not reached; should it come back all the same, the process still ends here.
  TerminateProcess(GetCurrentProcess(), fault ? fault->ExceptionRecord->ExceptionCode : kFatalErrorExitCode);
  __builtin_unreachable();
}

void PrepareGiveBack() {
  PrepareEndingCalls();
  PrepareKnownWindows();
  SetUnhandledExceptionFilter(GiveBackThenCrash);
}

int GiveBackChangesOfEndedInstances() {
  return ForEachRecordedWindow([](HWND window, DWORD changedBy, DWORD hiddenBy) {
    const DWORD owner = RecordOwner(changedBy, hiddenBy);
    if (owner != GetCurrentProcessId() && ProcessHasForm(owner)) return;
    GiveBackInTurn(window);
  });
}
