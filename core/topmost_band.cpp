#include "core/topmost_band.h"

namespace {

// A program may keep many hidden windows on top (tooltips, which go back on top by
// themselves each time they show); they must not take the places of the palettes the
// user sees.
struct OwnedOnTop {
  HWND owner;
  bool visible;
  HWND* windows;
  int count;
};

BOOL CALLBACK CollectOwnedOnTop(HWND window, LPARAM found) {
  auto& owned = *reinterpret_cast<OwnedOnTop*>(found);
  if (window != owned.owner && (IsWindowVisible(window) != FALSE) == owned.visible && IsTopmostWindow(window) &&
      OwnedBy(window, owned.owner))
    owned.windows[owned.count++] = window;
  return owned.count < kMostOwnedOnTop;
}

}  // namespace

bool IsTopmostWindow(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool OwnedBy(HWND window, HWND owner) {
  int depth = 0;
  for (HWND up = GetWindow(window, GW_OWNER); up && depth < 16; up = GetWindow(up, GW_OWNER), ++depth)
    if (up == owner) return true;
  return false;
}

int OwnedOnTopNow(HWND owner, HWND (&owned)[kMostOwnedOnTop]) {
  const DWORD thread = GetWindowThreadProcessId(owner, nullptr);
  if (!thread) return 0;
  OwnedOnTop found{owner, true, owned, 0};
  EnumThreadWindows(thread, CollectOwnedOnTop, reinterpret_cast<LPARAM>(&found));
  found.visible = false;
  if (found.count < kMostOwnedOnTop) EnumThreadWindows(thread, CollectOwnedOnTop, reinterpret_cast<LPARAM>(&found));
  return found.count;
}
