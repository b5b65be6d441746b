#include "core/window_record.h"

#include <cstdint>

#include "platform/ending_calls.h"
#include "platform/form.h"
#include "platform/window_calls.h"

namespace {

// One property per part of the record, so that each part comes and goes by itself; the
// owner's goes last, when no part is left. A property's value is never 0, which reads
// as no property at all.
//
// A hide, on the hotkey's path, writes one property and reads none: kHiddenBy says
// both that the window was visible and which process hid it. Where kOwner is there too,
// it names the process that answers for the whole record; where it is not, kHiddenBy
// does. Where kVisible is there too, it is the older word on the window's visibility.
constexpr wchar_t kOwner[] = L"Tovrin.ChangedBy";        // the process id
constexpr wchar_t kHiddenBy[] = L"Tovrin.HiddenBy";      // the id of the process that hid it
constexpr wchar_t kVisible[] = L"Tovrin.WasVisible";     // kWasHidden or kWasVisible
constexpr wchar_t kLayering[] = L"Tovrin.WasLayered";    // EncodeLayering
constexpr wchar_t kColourKey[] = L"Tovrin.WasColourKey";  // the key, with kKeyPresent
constexpr wchar_t kTopmost[] = L"Tovrin.WasTopmost";     // kWasNotTopmost or kWasTopmost

constexpr uintptr_t kWasHidden = 1, kWasVisible = 2;
constexpr uintptr_t kWasNotTopmost = 1, kWasTopmost = 2;
constexpr uintptr_t kKeyPresent = 0x01000000;

// A full walk of the top-level windows takes a few thousand steps at most; a walk that
// windows dying under it keep restarting ends all the same.
constexpr int kMaxWalkSteps = 1 << 16;
constexpr int kMaxWalkRestarts = 8;

// How long an ending may take for the windows it gives back, whatever their programs
// do; a crash on another thread first waits a moment for the running switch to stop.
constexpr DWORD kEndingMilliseconds = 800;
constexpr DWORD kSwitchStopMilliseconds = 300;

// The windows this process wrote a record on, for the endings: known without memory to be
// had and without a walk of the whole desktop, whose time grows with every window of
// every program. Written on the GUI thread only; read by an ending on any thread. Past
// its size, the endings walk the desktop instead.
// The table comes from the system when it is first needed, on the GUI thread, and is
// never given back; it takes no room in the program file.
constexpr int kKnownWindows = 256;
HWND volatile* knownWindows = nullptr;
volatile LONG knownCount = 0;
volatile LONG knownOverflowed = 0;
int lookedAt = 0;

bool HasRecord(HWND window);

// At start-up, off the hotkey's path; whatever records a window before then (a test)
// takes it on the way.
void PrepareKnownWindows() {
  if (!knownWindows)
    knownWindows = static_cast<HWND*>(VirtualAlloc(nullptr, sizeof(HWND) * kKnownWindows, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

void Remember(HWND window) {
  PrepareKnownWindows();
  if (!knownWindows) {
    InterlockedExchange(&knownOverflowed, 1);  // the endings walk the desktop instead
    return;
  }
  const LONG count = knownCount;
  for (LONG i = 0; i < count; ++i)
    if (knownWindows[i] == window) return;
  if (count < kKnownWindows) {
    knownWindows[count] = window;
    InterlockedExchange(&knownCount, count + 1);
    return;
  }
  // Full: a window given back, or gone, keeps its place no longer. While the places are
  // being moved, an ending walks the desktop.
  InterlockedExchange(&knownOverflowed, 1);
  LONG kept = 0;
  for (LONG i = 0; i < count; ++i)
    if (HWND known = knownWindows[i]; IsWindow(known) && HasRecord(known)) knownWindows[kept++] = known;
  if (kept < kKnownWindows) knownWindows[kept++] = window;
  InterlockedExchange(&knownCount, kept);
  if (kept < kKnownWindows) InterlockedExchange(&knownOverflowed, 0);
}

uintptr_t Get(HWND window, const wchar_t* name) { return reinterpret_cast<uintptr_t>(GetPropW(window, name)); }

void Put(HWND window, const wchar_t* name, uintptr_t value) {
  SetPropW(window, name, reinterpret_cast<HANDLE>(value));
}

// The record is this process's from now on; the parts an ended instance wrote stay, as
// they tell how the window was before Tovrin touched it. Written without reading it
// first: one round trip to the window server, on the hotkey's path.
void Claim(HWND window) {
  Remember(window);
  Put(window, kOwner, GetCurrentProcessId());
}

void DropOwnerIfEmpty(HWND window) {
  if (!Get(window, kVisible) && !Get(window, kHiddenBy) && !Get(window, kLayering) && !Get(window, kTopmost))
    RemovePropW(window, kOwner);
}

DWORD OwnerOf(DWORD changedBy, DWORD hiddenBy) { return changedBy ? changedBy : hiddenBy; }

bool HasRecord(HWND window) { return Get(window, kOwner) || Get(window, kHiddenBy); }

// The window's visibility part, whichever of its properties holds it: whether the window
// was visible before Tovrin changed it, or hidden; neither when there is no such part.
enum class WasShown { NoRecord, Visible, Hidden };
WasShown VisibilityRecorded(HWND window) {
  const uintptr_t visibility = Get(window, kVisible);
  if (visibility == kWasHidden) return WasShown::Hidden;
  if (visibility == kWasVisible || Get(window, kHiddenBy)) return WasShown::Visible;
  return WasShown::NoRecord;
}

void DropVisibilityRecord(HWND window) {
  RemovePropW(window, kVisible);
  RemovePropW(window, kHiddenBy);
}

uintptr_t EncodeLayering(const Layering& layering) {
  return 1u | (layering.layered ? 2u : 0u) | (layering.readable ? 4u : 0u) | ((layering.flags & 3u) << 3) |
         (static_cast<uintptr_t>(layering.alpha) << 8);
}

Layering DecodeLayering(uintptr_t value, uintptr_t key) {
  Layering layering;
  layering.layered = (value & 2u) != 0;
  layering.readable = (value & 4u) != 0;
  layering.flags = static_cast<DWORD>((value >> 3) & 3u);
  layering.alpha = static_cast<BYTE>(value >> 8);
  layering.key = static_cast<COLORREF>(key & 0xFFFFFFu);
  return layering;
}

Layering RecordedLayering(HWND window) {
  return DecodeLayering(Get(window, kLayering), Get(window, kColourKey));
}

void DropLayeringRecord(HWND window) {
  RemovePropW(window, kLayering);
  RemovePropW(window, kColourKey);
}

bool Visible(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// Fully opaque, which waits for no one, while the style bit has to wait for its program.
void MakeOpaque(HWND window) { SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA); }

// The window's layering as recorded, or as near as may be now; true when it is so and
// its part of the record may go.
bool LayeringGivenBack(HWND window, DWORD wait) {
  const Layering before = RecordedLayering(window);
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
// and the show lands after it. A window that is visible stays as it is.
void ShowAgain(HWND window) { ShowWindowAsync(window, SW_SHOWNA); }

// Only what this process hid, on a window whose record another process answers for.
void GiveBackHide(HWND window) {
  if (VisibilityRecorded(window) == WasShown::Visible) ShowAgain(window);
  // As for a window of its own: a hide still queued behind a call of ours lands after
  // the show, and the record is what gets the window shown again.
  if (CallsOnTheirWay(window)) return;
  RemovePropW(window, kHiddenBy);
  DropOwnerIfEmpty(window);
}

// Walks the top-level windows one by one with GetWindow, which needs no list and so no
// memory: EnumWindows and FindWindowEx build one. A window that dies under the walk ends
// its chain, and the walk starts again from the top; what it gave back already carries
// no record any more.
template <typename Act>
int ForEachRecordedWindow(Act act) {
  int steps = 0, restarts = 0;
  for (HWND window = GetTopWindow(nullptr); window && steps < kMaxWalkSteps; ++steps) {
    const DWORD changedBy = static_cast<DWORD>(Get(window, kOwner));
    const DWORD hiddenBy = static_cast<DWORD>(Get(window, kHiddenBy));
    if (changedBy || hiddenBy) act(window, changedBy, hiddenBy);
    HWND next = GetWindow(window, GW_HWNDNEXT);
    if (!next && !IsWindow(window) && restarts++ < kMaxWalkRestarts) next = GetTopWindow(nullptr);
    window = next;
  }
  return steps;
}

// Read by the crashing thread, which may be another than the one that changes windows.
volatile LONG ending = 0;
void (*volatile endingHook)() = nullptr;

void BeginEnding() {
  if (InterlockedExchange(&ending, 1) == 0 && endingHook) endingHook();
}
volatile LONG changing = 0;
DWORD changingThread = 0;

LONG WINAPI GiveBackThenCrash(EXCEPTION_POINTERS*) {
  GiveBackAsTheProcessDies();
  return EXCEPTION_CONTINUE_SEARCH;  // and the process ends as it would have
}

}  // namespace

DWORD RecordOwnerOf(HWND window) {
  return OwnerOf(static_cast<DWORD>(Get(window, kOwner)), static_cast<DWORD>(Get(window, kHiddenBy)));
}

bool HiddenByTovrin(HWND window) { return Get(window, kHiddenBy) != 0; }

// Written without reading the record first: one round trip to the window server, on the
// hotkey's path. What the record said already stays true: a window that was hidden before
// a switch showed it keeps that older word, and one that an ended instance hid was
// visible all the same. A window that looks hidden may be one whose show, asked by the
// user, has not landed yet: the record of the hide before it still stands.
bool RecordHide(HWND window, bool visible) {
  if (!visible) return HiddenByTovrin(window);
  Remember(window);
  Put(window, kHiddenBy, GetCurrentProcessId());
  return true;
}

// A top-level window is visible when its own style says so.
bool HideAndRecord(HWND window) {
  const bool recorded = RecordHide(window, Visible(window));
  ShowWindowAsync(window, SW_HIDE);
  return recorded;
}

void RecordVisibility(HWND window) {
  if (Get(window, kVisible) || Get(window, kHiddenBy)) return;
  Claim(window);
  Put(window, kVisible, Visible(window) ? kWasVisible : kWasHidden);
}

void RecordLayering(HWND window) {
  if (Get(window, kLayering)) return;
  const Layering now = LayeringOf(window);
  Claim(window);
  if (now.layered && now.readable) Put(window, kColourKey, now.key | kKeyPresent);
  Put(window, kLayering, EncodeLayering(now));
}

void RecordTopmost(HWND window) {
  if (!Get(window, kTopmost)) RecordTopmost(window, (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
}

void RecordTopmost(HWND window, bool topmost) {
  if (Get(window, kTopmost)) return;
  Claim(window);
  Put(window, kTopmost, topmost ? kWasTopmost : kWasNotTopmost);
}

void SettleVisibility(HWND window) {
  if (VisibilityRecorded(window) == WasShown::NoRecord) return;
  DropVisibilityRecord(window);
  DropOwnerIfEmpty(window);
}

void SettleLayeringIfAsRecorded(HWND window) {
  if (!Get(window, kLayering) || CallsOnTheirWay(window)) return;
  if (!SameLayering(LayeringOf(window), RecordedLayering(window))) return;
  DropLayeringRecord(window);
  DropOwnerIfEmpty(window);
}

void SettleTopmostIfAsRecorded(HWND window) {
  const uintptr_t topmost = Get(window, kTopmost);
  const bool inTheBand = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  if (!topmost || inTheBand != (topmost == kWasTopmost)) return;
  SettleTopmost(window);
}

void SettleTopmost(HWND window) {
  if (!Get(window, kTopmost) || CallsOnTheirWay(window)) return;
  RemovePropW(window, kTopmost);
  DropOwnerIfEmpty(window);
}

void GiveBackWindow(HWND window, DWORD wait) {
  // Shown first, the record after: never hidden without it.
  const WasShown shown = VisibilityRecorded(window);
  if (shown == WasShown::Visible) {
    ShowAgain(window);
    // A hide of ours queued behind a call that still waits for the program lands after
    // this show: the record stays until nothing of ours is on its way, for the give-back
    // after them or the next start.
    if (!CallsOnTheirWay(window)) DropVisibilityRecord(window);
  }
  if (CallsOnTheirWay(window)) {
    // Opaque at least, which waits for no one; a call that lands later may undo it, so
    // the rest of the record stays.
    if (Get(window, kLayering) && LayeringOf(window).layered) MakeOpaque(window);
    return DropOwnerIfEmpty(window);
  }
  // Out of the topmost band first, and only then its layering back, as a switch ends.
  // The requests that do not wait reach the window's program even if this process is
  // gone by the time it takes them.
  if (const uintptr_t topmost = Get(window, kTopmost)) {
    SetWindowPos(window, topmost == kWasTopmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    RemovePropW(window, kTopmost);
  }
  if (Get(window, kLayering) && LayeringGivenBack(window, wait)) DropLayeringRecord(window);
  if (shown == WasShown::Hidden) {
    if (Visible(window)) ShowWindowAsync(window, SW_HIDE);
    DropVisibilityRecord(window);
  }
  DropOwnerIfEmpty(window);
}

namespace {

// The windows an ending looks at: those this process wrote a record on, or, when there
// were too many to keep, every top-level window.
template <typename Act>
void ForEachKnownRecord(Act act) {
  lookedAt = 0;
  auto visit = [&act](HWND window, DWORD changedBy, DWORD hiddenBy) {
    if (changedBy || hiddenBy) act(window, changedBy, hiddenBy);
  };
  if (knownOverflowed || !knownWindows) {
    lookedAt = knownOverflowed ? ForEachRecordedWindow(act) : 0;
    return;
  }
  const LONG count = knownCount;
  for (LONG i = 0; i < count; ++i, ++lookedAt) {
    HWND window = knownWindows[i];
    visit(window, static_cast<DWORD>(Get(window, kOwner)), static_cast<DWORD>(Get(window, kHiddenBy)));
  }
}

// Waits for no one: the hide of this process, on a window another process answers for;
// everything but the style bit on one it answers for itself.
void GiveBackAtOnce(HWND window, DWORD changedBy, DWORD hiddenBy) {
  const DWORD self = GetCurrentProcessId();
  if (OwnerOf(changedBy, hiddenBy) == self) {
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

}  // namespace

void GiveBackOwnChanges() {
  const DWORD deadline = GetTickCount() + kEndingMilliseconds;
  ForEachKnownRecord(GiveBackAtOnce);
  // What is left waits for the windows' programs: all at once, under one deadline.
  HWND waiting[kKnownWindows];
  bool returned[kKnownWindows];
  int count = 0;
  ForEachKnownRecord([&](HWND window, DWORD changedBy, DWORD hiddenBy) {
    if (OwnerOf(changedBy, hiddenBy) == GetCurrentProcessId() && count < kKnownWindows) waiting[count++] = window;
  });
  endingDeadline = deadline;
  CallEachUntil(waiting, returned, count, GiveBackWaiting, deadline);
}

int WindowsLookedAtByTheLastGiveBack() { return lookedAt; }

void GiveBackWhenItAnswers(HWND window) {
  CallWithin(window, [window] { GiveBackWindow(window, kUntilItAnswers); });
}

void GiveBackForGood() {
  BeginEnding();
  GiveBackOwnChanges();
}

bool ProgramEnding() { return ending != 0; }

void WhenTheEndingBegins(void (*hook)()) { endingHook = hook; }

void ForgetTheEndingForTests() { InterlockedExchange(&ending, 0); }

void GiveBackChangesOfEndedInstances() {
  ForEachRecordedWindow([](HWND window, DWORD changedBy, DWORD hiddenBy) {
    const DWORD owner = OwnerOf(changedBy, hiddenBy);
    if (owner != GetCurrentProcessId() && ProcessHasForm(owner)) return;
    GiveBackWhenItAnswers(window);
  });
}

ChangingWindows::ChangingWindows() { InterlockedIncrement(&changing); }
ChangingWindows::~ChangingWindows() { InterlockedDecrement(&changing); }

void PrepareGiveBack() {
  PrepareEndingCalls();
  PrepareKnownWindows();
  changingThread = GetCurrentThreadId();
  SetUnhandledExceptionFilter(GiveBackThenCrash);
}

void GiveBackAsTheProcessDies() {
  BeginEnding();
  if (GetCurrentThreadId() != changingThread)
    for (DWORD waited = 0; changing && waited < kSwitchStopMilliseconds; waited += 10) Sleep(10);
  GiveBackOwnChanges();
}
