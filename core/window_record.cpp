#include "core/window_record.h"

#include <algorithm>
#include <cstdint>

namespace {

// One property per part of the record, so that each part comes and goes by itself; the
// owner's goes last, when no part is left. A property's value is never 0, which reads
// as no property at all.
//
// A hide, on the hotkey's path, writes one property and reads none: kHiddenBy says
// both that the window was visible and which process hid it. Where kOwner is there too,
// it names the process that answers for the whole record; where it is not, kHiddenBy
// does. Where kVisible is there too, it is the older word on the window's visibility.
//
// kHiddenBy is on every record, kNotHidden where no hide of ours is in it: a start looks
// at every window on the desktop for records an ended instance left, and so reads one
// property of each, not two.
constexpr wchar_t kOwner[] = L"Tovrin.ChangedBy";        // the process id
constexpr wchar_t kHiddenBy[] = L"Tovrin.HiddenBy";      // the id of the process that hid it
constexpr wchar_t kVisible[] = L"Tovrin.WasVisible";     // kWasHidden or kWasVisible
constexpr wchar_t kLayering[] = L"Tovrin.WasLayered";    // EncodeLayering
constexpr wchar_t kColourKey[] = L"Tovrin.WasColourKey";  // the key, with kKeyPresent
constexpr wchar_t kTopmost[] = L"Tovrin.WasTopmost";     // kWasNotTopmost or kWasTopmost, count
// With a window that was not topmost: the windows it owned that were, one property each;
// their number is in its topmost part, from kOwnedShift up.
constexpr const wchar_t* kOwnedOnTop[kMostOwnedOnTop] = {
    L"Tovrin.OwnedOnTop1", L"Tovrin.OwnedOnTop2", L"Tovrin.OwnedOnTop3", L"Tovrin.OwnedOnTop4",
    L"Tovrin.OwnedOnTop5", L"Tovrin.OwnedOnTop6", L"Tovrin.OwnedOnTop7", L"Tovrin.OwnedOnTop8"};
constexpr int kOwnedShift = 4;

constexpr uintptr_t kWasHidden = 1, kWasVisible = 2;
constexpr uintptr_t kWasNotTopmost = 1, kWasTopmost = 2, kTopmostState = 0xF;
constexpr uintptr_t kKeyPresent = 0x01000000;
constexpr uintptr_t kNotHidden = ~static_cast<uintptr_t>(0);  // no process has that id

// The windows this process wrote a record on. Written on the GUI thread only; read by an
// ending on any thread. Past its size, the endings walk the desktop instead. The table
// comes from the system, is never given back and takes no room in the program file.
constexpr int kKnownWindows = 256;
HWND volatile* knownWindows = nullptr;
volatile LONG knownCount = 0;
volatile LONG knownOverflowed = 0;

volatile LONG reads = 0;

uintptr_t Get(HWND window, const wchar_t* name) {
  InterlockedIncrement(&reads);
  return reinterpret_cast<uintptr_t>(GetPropW(window, name));
}

RecordWrite write = SetPropW;

bool Put(HWND window, const wchar_t* name, uintptr_t value) {
  return write(window, name, reinterpret_cast<HANDLE>(value)) != FALSE;
}

bool HasRecord(HWND window) { return Get(window, kHiddenBy) != 0; }
bool IsHide(uintptr_t mark) { return mark && mark != kNotHidden; }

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

// The record is this process's from now on; the parts an ended instance wrote stay, as
// they tell how the window was before Tovrin touched it. The owner is written without
// reading it first; marked: the window is known to carry kHiddenBy already. False when
// the window refused the marks.
bool Claim(HWND window, bool marked) {
  Remember(window);
  if (!Put(window, kOwner, GetCurrentProcessId())) return false;
  return marked || Get(window, kHiddenBy) || Put(window, kHiddenBy, kNotHidden);
}

// The marks go with the last part; the hide's mark alone stays as kNotHidden while
// another part is left. hideStays: the hide is not what goes; visibilityGone: that part
// was just taken away, and need not be read again.
void DropMarksIfEmpty(HWND window, bool hideStays, bool visibilityGone = false) {
  if ((!visibilityGone && Get(window, kVisible)) || Get(window, kLayering) || Get(window, kTopmost)) {
    if (!hideStays) Put(window, kHiddenBy, kNotHidden);
  } else if (!hideStays || !IsHide(Get(window, kHiddenBy))) {
    RemovePropW(window, kHiddenBy);
    RemovePropW(window, kOwner);
  }
}

// A part the window refused: what marks were written for it go again, so that no empty
// record is left for a start to find.
bool Refused(HWND window, bool hideStays) {
  DropMarksIfEmpty(window, hideStays);
  return false;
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

bool Visible(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

void DropOwnedOnTop(HWND window, int count) {
  for (int i = 0; i < count; ++i) RemovePropW(window, kOwnedOnTop[i]);
}

// Any process may write the part: a count beyond what a record holds is not believed.
int OwnedOnTopCount(HWND window) {
  const uintptr_t part = Get(window, kTopmost);
  if ((part & kTopmostState) != kWasNotTopmost) return 0;
  return static_cast<int>(std::min<uintptr_t>(part >> kOwnedShift, kMostOwnedOnTop));
}

}  // namespace

void ReadRecordMarks(HWND window, DWORD& changedBy, DWORD& hiddenBy) {
  const uintptr_t mark = Get(window, kHiddenBy);
  hiddenBy = IsHide(mark) ? static_cast<DWORD>(mark) : 0;
  changedBy = mark ? static_cast<DWORD>(Get(window, kOwner)) : 0;
}

DWORD RecordOwnerOf(HWND window) {
  DWORD changedBy = 0, hiddenBy = 0;
  ReadRecordMarks(window, changedBy, hiddenBy);
  return RecordOwner(changedBy, hiddenBy);
}

bool HiddenByTovrin(HWND window) { return IsHide(Get(window, kHiddenBy)); }

// Written without reading the record first: one round trip to the window server, on the
// hotkey's path. What the record said already stays true: a window that was hidden before
// a switch showed it keeps that older word, and one that an ended instance hid was
// visible all the same. A window that looks hidden may be one whose show, asked by the
// user, has not landed yet: the record of the hide before it still stands.
HideRecord RecordHide(HWND window, bool visible) {
  if (!visible) return HiddenByTovrin(window) ? HideRecord::Kept : HideRecord::NotHiddenByTovrin;
  Remember(window);
  // Refused, the mark is as it was: no write of it landed.
  return Put(window, kHiddenBy, GetCurrentProcessId()) ? HideRecord::Kept : HideRecord::Refused;
}

bool RecordVisibility(HWND window) {
  if (Get(window, kVisible)) return true;
  const uintptr_t mark = Get(window, kHiddenBy);
  if (IsHide(mark)) return true;
  if (!Claim(window, mark != 0) || !Put(window, kVisible, Visible(window) ? kWasVisible : kWasHidden))
    return Refused(window, false);
  return true;
}

bool RecordLayering(HWND window) {
  if (Get(window, kLayering)) return true;
  const Layering now = LayeringOf(window);
  if (!Claim(window, false)) return Refused(window, true);
  if (now.layered && now.readable && !Put(window, kColourKey, now.key | kKeyPresent)) return Refused(window, true);
  if (!Put(window, kLayering, EncodeLayering(now))) {
    RemovePropW(window, kColourKey);
    return Refused(window, true);
  }
  return true;
}

bool RecordTopmost(HWND window) { return Get(window, kTopmost) || RecordTopmost(window, IsTopmostWindow(window)); }

bool RecordTopmost(HWND window, bool topmost) {
  if (Get(window, kTopmost)) return true;
  if (!Claim(window, false)) return Refused(window, true);
  uintptr_t part = topmost ? kWasTopmost : kWasNotTopmost;
  // Out of the band, the window takes its owned windows with it when it leaves it again:
  // those on top now are part of its record.
  HWND owned[kMostOwnedOnTop];
  const int count = topmost ? 0 : OwnedOnTopNow(window, owned);
  for (int i = 0; i < count; ++i) {
    if (!Put(window, kOwnedOnTop[i], reinterpret_cast<uintptr_t>(owned[i]))) {
      DropOwnedOnTop(window, i);
      return Refused(window, true);
    }
  }
  part |= static_cast<uintptr_t>(count) << kOwnedShift;
  if (!Put(window, kTopmost, part)) {
    DropOwnedOnTop(window, count);
    return Refused(window, true);
  }
  return true;
}

RecordWrite SetRecordWrite(RecordWrite replacement) {
  const RecordWrite previous = write;
  write = replacement ? replacement : SetPropW;
  return previous;
}

WasShown VisibilityRecorded(HWND window) {
  const uintptr_t visibility = Get(window, kVisible);
  if (visibility == kWasHidden) return WasShown::Hidden;
  if (visibility == kWasVisible || HiddenByTovrin(window)) return WasShown::Visible;
  return WasShown::NoRecord;
}

bool LayeringRecorded(HWND window, Layering& before) {
  const uintptr_t value = Get(window, kLayering);
  if (!value) return false;
  before = DecodeLayering(value, Get(window, kColourKey));
  return true;
}

WasTopmost TopmostRecorded(HWND window) {
  switch (Get(window, kTopmost) & kTopmostState) {
    case kWasTopmost: return WasTopmost::Yes;
    case kWasNotTopmost: return WasTopmost::No;
    default: return WasTopmost::NoRecord;
  }
}

void DropVisibilityPart(HWND window) {
  RemovePropW(window, kVisible);
  DropMarksIfEmpty(window, false, true);
}

void DropHidePart(HWND window) { DropMarksIfEmpty(window, false); }

void DropLayeringPart(HWND window) {
  RemovePropW(window, kLayering);
  RemovePropW(window, kColourKey);
  DropMarksIfEmpty(window, true);
}

int OwnedOnTopRecorded(HWND window, HWND (&owned)[kMostOwnedOnTop]) {
  const int recorded = OwnedOnTopCount(window);
  int count = 0;
  for (int i = 0; i < recorded; ++i) {
    HWND one = static_cast<HWND>(GetPropW(window, kOwnedOnTop[i]));
    // Gone meanwhile, or its handle reused by a window that is not this one's.
    if (one && OwnedBy(one, window)) owned[count++] = one;
  }
  return count;
}

void DropTopmostPart(HWND window) {
  DropOwnedOnTop(window, OwnedOnTopCount(window));
  RemovePropW(window, kTopmost);
  DropMarksIfEmpty(window, true);
}

void TakeOverRecord(HWND window) {
  const bool hidden = HiddenByTovrin(window);
  Claim(window, true);
  if (hidden) Put(window, kHiddenBy, GetCurrentProcessId());
}

long RecordReads() { return reads; }

int KnownWindowCount() { return knownWindows ? static_cast<int>(knownCount) : 0; }
HWND KnownWindow(int index) { return knownWindows[index]; }
bool KnownWindowsOverflowed() { return knownOverflowed != 0; }

void PrepareKnownWindows() {
  if (!knownWindows)
    knownWindows = static_cast<HWND*>(
        VirtualAlloc(nullptr, sizeof(HWND) * kKnownWindows, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}
