#include "core/show_watch.h"

#include <vector>

#include "core/window_record.h"
#include "platform/window_calls.h"

namespace {

constexpr UINT kLookMilliseconds = 250;

struct Watch {
  HWND window;
  DWORD hiddenAt;   // tick count when Tovrin hid it
  bool seenHidden;  // by a look since then
  HWINEVENTHOOK hook;
  bool showAsked;  // by the user, after the hide: its record goes once the show has landed
};

// GUI thread only: the hook and the looks both run from its message loop.
std::vector<Watch> watchList;
std::vector<Watch>& Watches() { return watchList; }

UINT_PTR lookTimer = 0;

void Unwatch(size_t index) {
  auto& watches = Watches();
  if (watches[index].hook) UnhookWinEvent(watches[index].hook);
  watches.erase(watches.begin() + static_cast<std::ptrdiff_t>(index));
  if (watches.empty() && lookTimer) {
    KillTimer(nullptr, lookTimer);
    lookTimer = 0;
  }
}

void SeenShownAgain(size_t index) {
  const HWND window = Watches()[index].window;
  if (HiddenByTovrin(window)) SettleVisibility(window);
  Unwatch(index);
}

// The watch itself goes at the next look: a hook is not taken off from inside its own
// callback.
void CALLBACK OnShow(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD time) {
  if (event != EVENT_OBJECT_SHOW || object != OBJID_WINDOW || child != CHILDID_SELF) return;
  for (const Watch& watch : Watches()) {
    // Strictly later: a show queued for us before the hide is no show after it.
    if (watch.window == window && static_cast<LONG>(time - watch.hiddenAt) > 0 && HiddenByTovrin(window)) {
      SettleVisibility(window);
      return;
    }
  }
}

void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
  auto& watches = Watches();
  for (size_t i = 0; i < watches.size();) {
    Watch& watch = watches[i];
    if (!IsWindow(watch.window) || !HiddenByTovrin(watch.window)) {
      Unwatch(i);
    } else if (watch.showAsked) {
      const bool shown = (GetWindowLongPtrW(watch.window, GWL_STYLE) & WS_VISIBLE) && !CallsOnTheirWay(watch.window);
      if (shown) SeenShownAgain(i); else ++i;
    } else if (!(GetWindowLongPtrW(watch.window, GWL_STYLE) & WS_VISIBLE)) {
      watch.seenHidden = true;
      ++i;
    } else if (watch.seenHidden) {
      SeenShownAgain(i);
    } else {
      ++i;  // our hide has not reached it yet: its program may be busy
    }
  }
}

}  // namespace

void HideAsked(HWND window) {
  for (Watch& watch : Watches()) {
    if (watch.window == window) {
      watch.hiddenAt = GetTickCount();
      watch.seenHidden = false;
      watch.showAsked = false;
    }
  }
}

void SettleHideOnceShown(HWND window) {
  if (!HiddenByTovrin(window)) return;
  for (Watch& watch : Watches()) {
    if (watch.window == window) {
      watch.showAsked = true;
      return;
    }
  }
  Watches().push_back({window, GetTickCount(), true, nullptr, true});
  if (!lookTimer) lookTimer = SetTimer(nullptr, 0, kLookMilliseconds, Look);
}

void WatchForShow(HWND window, DWORD hiddenAt, bool seenHidden) {
  auto& watches = Watches();
  for (Watch& watch : watches) {
    if (watch.window == window) {
      watch.seenHidden = watch.seenHidden || seenHidden;
      return;
    }
  }
  DWORD processId = 0;
  if (!GetWindowThreadProcessId(window, &processId)) return;
  // For the window's process, not its thread: Wine delivers nothing to a hook narrowed
  // to a thread.
  const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, nullptr, OnShow, processId, 0, WINEVENT_OUTOFCONTEXT);
  watches.push_back({window, hiddenAt, seenHidden, hook, false});
  if (!lookTimer) lookTimer = SetTimer(nullptr, 0, kLookMilliseconds, Look);
}
