#include "core/window_record.h"

#include <cstdint>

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

uintptr_t Get(HWND window, const wchar_t* name) { return reinterpret_cast<uintptr_t>(GetPropW(window, name)); }

void Put(HWND window, const wchar_t* name, uintptr_t value) {
  SetPropW(window, name, reinterpret_cast<HANDLE>(value));
}

// The record is this process's from now on; the parts an ended instance wrote stay, as
// they tell how the window was before Tovrin touched it. Written without reading it
// first: one round trip to the window server, on the hotkey's path.
void Claim(HWND window) { Put(window, kOwner, GetCurrentProcessId()); }

void DropOwnerIfEmpty(HWND window) {
  if (!Get(window, kVisible) && !Get(window, kHiddenBy) && !Get(window, kLayering) && !Get(window, kTopmost))
    RemovePropW(window, kOwner);
}

DWORD OwnerOf(DWORD changedBy, DWORD hiddenBy) { return changedBy ? changedBy : hiddenBy; }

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

void DropLayeredOf(HWND window) { ApplyLayering(window, Layering{}); }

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
  return wait > 0 && CallWithinWithoutMemory(window, DropLayeredOf, wait);
}

// Shown again in the placement it was hidden in (maximised, minimised).
void ShowIfHidden(HWND window) {
  if (!Visible(window)) ShowWindowAsync(window, SW_SHOWNA);
}

// Only what this process hid, on a window whose record another process answers for.
void GiveBackHide(HWND window) {
  if (VisibilityRecorded(window) == WasShown::Visible) ShowIfHidden(window);
  RemovePropW(window, kHiddenBy);
  DropOwnerIfEmpty(window);
}

// Walks the top-level windows one by one with GetWindow, which needs no list and so no
// memory: EnumWindows and FindWindowEx build one. A window that dies under the walk ends
// its chain, and the walk starts again from the top; what it gave back already carries
// no record any more.
template <typename Act>
void ForEachRecordedWindow(Act act) {
  int steps = 0, restarts = 0;
  for (HWND window = GetTopWindow(nullptr); window && steps < kMaxWalkSteps; ++steps) {
    const DWORD changedBy = static_cast<DWORD>(Get(window, kOwner));
    const DWORD hiddenBy = static_cast<DWORD>(Get(window, kHiddenBy));
    if (changedBy || hiddenBy) act(window, changedBy, hiddenBy);
    HWND next = GetWindow(window, GW_HWNDNEXT);
    if (!next && !IsWindow(window) && restarts++ < kMaxWalkRestarts) next = GetTopWindow(nullptr);
    window = next;
  }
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

// A top-level window is visible when its own style says so; read that way it costs one
// round trip to Wine's server instead of two, on the hotkey's path.
bool HideAndRecord(HWND window) { return HideAndRecord(window, Visible(window)); }

// Written without reading the record first: one round trip to the window server. What
// the record said already stays true: a window that was hidden before a switch showed it
// keeps that older word, and one that an ended instance hid was visible all the same.
bool HideAndRecord(HWND window, bool visible) {
  if (visible) Put(window, kHiddenBy, GetCurrentProcessId());
  ShowWindowAsync(window, SW_HIDE);
  return visible;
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

void SettleTopmost(HWND window) {
  if (!Get(window, kTopmost) || CallsOnTheirWay(window)) return;
  RemovePropW(window, kTopmost);
  DropOwnerIfEmpty(window);
}

void GiveBackWindow(HWND window, DWORD wait) {
  // No call of ours hides a window, so nothing on its way can undo this part. Shown
  // first, the record after: never hidden without it.
  const WasShown shown = VisibilityRecorded(window);
  if (shown == WasShown::Visible) {
    ShowIfHidden(window);
    DropVisibilityRecord(window);
  }
  if (CallsOnTheirWay(window)) return DropOwnerIfEmpty(window);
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

void GiveBackOwnChanges() {
  const DWORD start = GetTickCount();
  // What is still on its way lands first, where its program lets it.
  WaitForCallsToLand(kEndingMilliseconds / 2);
  ForEachRecordedWindow([start](HWND window, DWORD changedBy, DWORD hiddenBy) {
    const DWORD self = GetCurrentProcessId();
    if (OwnerOf(changedBy, hiddenBy) == self) {
      const DWORD spent = GetTickCount() - start;
      GiveBackWindow(window, spent < kEndingMilliseconds ? kEndingMilliseconds - spent : 0);
    } else if (hiddenBy == self) {
      GiveBackHide(window);
    }
  });
}

void GiveBackForGood() {
  BeginEnding();
  GiveBackOwnChanges();
}

bool ProgramEnding() { return ending != 0; }

void WhenTheEndingBegins(void (*hook)()) { endingHook = hook; }

void GiveBackChangesOfEndedInstances() {
  ForEachRecordedWindow([](HWND window, DWORD changedBy, DWORD hiddenBy) {
    const DWORD owner = OwnerOf(changedBy, hiddenBy);
    if (owner != GetCurrentProcessId() && ProcessHasForm(owner)) return;
    // On the window's helper thread, waited for a moment: one whose program does not
    // answer is given back once it does, and its record goes then.
    CallWithin(window, [window] { GiveBackWindow(window, kUntilItAnswers); });
  });
}

ChangingWindows::ChangingWindows() { InterlockedIncrement(&changing); }
ChangingWindows::~ChangingWindows() { InterlockedDecrement(&changing); }

void PrepareGiveBack() {
  PrepareCallsWithoutMemory();
  changingThread = GetCurrentThreadId();
  SetUnhandledExceptionFilter(GiveBackThenCrash);
}

void GiveBackAsTheProcessDies() {
  BeginEnding();
  if (GetCurrentThreadId() != changingThread)
    for (DWORD waited = 0; changing && waited < kSwitchStopMilliseconds; waited += 10) Sleep(10);
  GiveBackOwnChanges();
}
