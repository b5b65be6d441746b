#include "core/record_watch.h"

#include <vector>

#include "core/layering.h"
#include "core/window_record.h"
#include "platform/window_calls.h"

namespace {

constexpr UINT kLookMilliseconds = 250;

struct Watch {
  HWND window = nullptr;
  // The hide: watched from a hide of ours until the window is seen shown by another hand,
  // or, once the user asked for it shown, until that show has landed.
  bool hide = false;
  DWORD hiddenAt = 0;       // tick count when Tovrin last asked the hide
  bool seenHidden = false;  // by a look since then
  bool showAsked = false;   // the user's last word is a show
  int ownShows = 0;         // shows of ours asked, not yet known to have landed
  int asked = 0;            // hides and shows asked so far, to date a round trip by
  bool roundTripOut = false;
  HWINEVENTHOOK hook = nullptr;
  // The topmost and layering parts, once what is on its way has landed.
  bool landing = false;
  Asked topmost = Asked::Nothing;
};

// GUI thread only: the hook and the looks both run from its message loop.
std::vector<Watch> watches;
UINT_PTR lookTimer = 0;

// Whether this system reports every show of a window as a WinEvent: Windows does; Wine
// raises none. Where it does, a show of another hand is known from the report alone.
// Where it does not, the looks miss a hide its program undoes at once; there, though,
// the hide is delivered in turn with the messages sent after it, so a round trip to the
// program, answered, tells that every hide and show of ours asked before it has landed.
// On Windows that is not so (a program inside its own SendMessage answers sent messages
// and takes the hide later), and a round trip is never read that way there.
bool showsReported = false;
HWINEVENTHOOK ownShowHook = nullptr;

bool Visible(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD);

Watch& WatchOf(HWND window) {
  for (Watch& watch : watches)
    if (watch.window == window) return watch;
  watches.push_back({});
  watches.back().window = window;
  if (!lookTimer) lookTimer = SetTimer(nullptr, 0, kLookMilliseconds, Look);
  return watches.back();
}

void Unwatch(size_t index) {
  if (watches[index].hook) UnhookWinEvent(watches[index].hook);
  watches.erase(watches.begin() + static_cast<std::ptrdiff_t>(index));
  if (watches.empty() && lookTimer) {
    KillTimer(nullptr, lookTimer);
    lookTimer = 0;
  }
}

// The parts the window matches go: topmost as recorded or as last asked, layering as
// recorded. Called once nothing of ours is on its way to it.
void SettleLanded(HWND window, Asked asked) {
  const WasTopmost topmost = TopmostRecorded(window);
  if (topmost != WasTopmost::NoRecord) {
    const bool was = topmost == WasTopmost::Yes;
    // A move asked decides: one against the record may not have landed yet, and a look
    // would take the window for given back.
    const bool settled = asked != Asked::Nothing ? (asked == Asked::Topmost) == was : IsTopmostWindow(window) == was;
    if (settled) LetTopmostPartGo(window);
  }
  Layering before;
  if (LayeringRecorded(window, before) && SameLayering(LayeringOf(window), before)) DropLayeringPart(window);
}

// The hide's part goes: the window is shown, as the user asked or by another hand.
void ShownAgain(Watch& watch) {
  if (HiddenByTovrin(watch.window)) DropVisibilityPart(watch.window);
  watch.hide = false;
}

void CALLBACK RoundTripAnswered(HWND window, UINT, ULONG_PTR askedBefore, LRESULT);

// A hide of ours queued behind a call that still waits for the window's program has not
// been asked of it yet: until it is, nothing the window does or answers is a show after
// it.
bool HideMayBeQueued(const Watch& watch) { return CallsOnTheirWay(watch.window); }

// Only where shows go unreported, and only while the look cannot tell alone.
void AskRoundTrip(Watch& watch) {
  if (showsReported || watch.roundTripOut || watch.showAsked || (watch.seenHidden && watch.ownShows == 0)) return;
  if (HideMayBeQueued(watch)) return;
  const ULONG_PTR asked = static_cast<ULONG_PTR>(watch.asked);
  watch.roundTripOut = SendMessageCallbackW(watch.window, WM_NULL, 0, 0, RoundTripAnswered, asked) != FALSE;
}

// What a look makes of a watched hide; false once there is nothing more to watch. A
// look asks as little as it can: the style alone while the window stays hidden.
bool LookAtHide(Watch& watch) {
  const LONG_PTR style = GetWindowLongPtrW(watch.window, GWL_STYLE);
  if (!style && !IsWindow(watch.window)) return false;
  const bool visible = (style & WS_VISIBLE) != 0;
  if (!visible && !watch.showAsked) {
    // Hidden while a show of ours is still to land is the window as it was before that
    // show, and hidden while our hide may still be queued is its program's doing: our
    // hide has not been seen yet.
    if (watch.ownShows == 0 && !HideMayBeQueued(watch)) watch.seenHidden = true;
    AskRoundTrip(watch);
    return true;
  }
  if (!HiddenByTovrin(watch.window)) return false;
  if (watch.showAsked) {
    if (visible && !CallsOnTheirWay(watch.window)) ShownAgain(watch);
  } else if (watch.seenHidden && watch.ownShows == 0 && !HideMayBeQueued(watch)) {
    ShownAgain(watch);  // hidden since our hide, and shown since by another hand
  }
  // Otherwise our hide has not reached it yet (its program may be busy), or a show of
  // ours may be what made it visible.
  if (watch.hide) AskRoundTrip(watch);
  return watch.hide;
}

// Every hide and show of ours asked before the round trip has landed (shows go
// unreported only where that holds): the window is now as the last of them left it, or
// as another hand made it since.
void CALLBACK RoundTripAnswered(HWND window, UINT, ULONG_PTR askedBefore, LRESULT) {
  for (Watch& watch : watches) {
    if (watch.window != window || !watch.hide) continue;
    watch.roundTripOut = false;
    if (static_cast<int>(askedBefore) != watch.asked || !HiddenByTovrin(window)) return;  // asked more since
    watch.ownShows = 0;
    if (!Visible(window)) {
      watch.seenHidden = true;
    } else if (!watch.showAsked) {
      ShownAgain(watch);  // our hide landed, and another hand has shown it since
    }
    return;
  }
}

void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
  if (showsReported && ownShowHook) {
    UnhookWinEvent(ownShowHook);
    ownShowHook = nullptr;
  }
  for (size_t i = 0; i < watches.size();) {
    Watch& watch = watches[i];
    if (watch.hide) watch.hide = LookAtHide(watch);
    if (!watch.hide && !IsWindow(watch.window)) watch.landing = false;
    if (watch.landing && !CallsOnTheirWay(watch.window)) {
      SettleLanded(watch.window, watch.topmost);
      watch.landing = false;
    }
    if (!watch.hide && !watch.landing) Unwatch(i); else ++i;
  }
}

// The watch itself goes at the next look: a hook is not taken off from inside its own
// callback.
void CALLBACK OnShow(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD time) {
  if (event != EVENT_OBJECT_SHOW || object != OBJID_WINDOW || child != CHILDID_SELF) return;
  for (Watch& watch : watches) {
    if (watch.window != window || !watch.hide || !HiddenByTovrin(window)) continue;
    if (watch.ownShows > 0) {
      // The first shows reported are ours, in the order asked.
      if (--watch.ownShows == 0 && watch.showAsked) ShownAgain(watch);
    } else if (static_cast<LONG>(time - watch.hiddenAt) > 0 && !HideMayBeQueued(watch)) {
      // Strictly later: a show queued for us before the hide is no show after it.
      ShownAgain(watch);
    }
    return;
  }
}

void CALLBACK OnOwnShow(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG, DWORD, DWORD) {
  if (event == EVENT_OBJECT_SHOW && object == OBJID_WINDOW) showsReported = true;
}

void Hook(Watch& watch) {
  DWORD processId = 0;
  if (watch.hook || !GetWindowThreadProcessId(watch.window, &processId)) return;
  // For the window's process, not its thread: Wine delivers nothing to a hook narrowed
  // to a thread.
  watch.hook =
      SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, nullptr, OnShow, processId, 0, WINEVENT_OUTOFCONTEXT);
}

}  // namespace

void LearnWhetherShowsAreReported() {
  if (!ownShowHook && !showsReported)
    ownShowHook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, nullptr, OnOwnShow, GetCurrentProcessId(), 0,
                                  WINEVENT_OUTOFCONTEXT);
}

bool RoundTripsTellHidesLanded() { return !showsReported; }

bool CountShowsAsReportedForTests(bool reported) {
  const bool previous = showsReported;
  showsReported = reported;
  return previous;
}

void HideAsked(HWND window) {
  for (Watch& watch : watches) {
    if (watch.window == window && watch.hide) {
      ++watch.asked;
      watch.hiddenAt = GetTickCount();
      watch.seenHidden = false;
      watch.showAsked = false;
    }
  }
}

void ShowAsked(HWND window) {
  if (!HiddenByTovrin(window)) return;
  Watch& watch = WatchOf(window);
  if (!watch.hide) {
    watch.hide = true;
    watch.hiddenAt = GetTickCount();
  }
  watch.showAsked = true;
  ++watch.ownShows;
  ++watch.asked;
}

void WatchForShow(HWND window, DWORD hiddenAt, bool seenHidden) {
  Watch& watch = WatchOf(window);
  if (!watch.hide) {
    watch.hide = true;
    watch.hiddenAt = hiddenAt;
  }
  watch.seenHidden = watch.seenHidden || (seenHidden && watch.ownShows == 0);
  Hook(watch);
}

void SettleOnceLanded(HWND window, Asked topmost) {
  if (!CallsOnTheirWay(window)) return SettleLanded(window, topmost);
  Watch& watch = WatchOf(window);
  watch.landing = true;
  if (topmost != Asked::Nothing) watch.topmost = topmost;
}

void TopmostAsked(HWND window, Asked topmost) {
  for (Watch& watch : watches)
    if (watch.window == window) watch.topmost = topmost;
}

void LetTopmostPartGo(HWND window) {
  HWND owned[kMostOwnedOnTop];
  const int count = OwnedOnTopRecorded(window, owned);
  // The lowest first, each put at the top of the band: they end in the order they had.
  // Their owner stays where its own move puts it.
  for (int i = count - 1; i >= 0; --i)
    SetWindowPos(owned[i], HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_ASYNCWINDOWPOS);
  DropTopmostPart(window);
}
