/*
 * Keeps a GUI-thread list of windows whose calls are still on their way, and a 250 ms timer that
 * checks each one: a window that is gone is dropped, and one with nothing on its way gets its
 * topmost and layering settled and leaves the list. The timer stops once the list is empty.
 */
#include "core/late_settle.h"

#include <algorithm>
#include <vector>

#include "core/window_record.h"
#include "platform/window_calls.h"

namespace {

constexpr UINT kLookMilliseconds = 250;

// GUI thread only, as the look that runs from its message loop.
std::vector<HWND> waitingWindows;
UINT_PTR lookTimer = 0;

void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
  auto landed = [](HWND window) {
    if (!IsWindow(window)) return true;
    if (CallsOnTheirWay(window)) return false;
    SettleTopmostIfAsRecorded(window);
    SettleLayeringIfAsRecorded(window);
    return true;
  };
  waitingWindows.erase(std::remove_if(waitingWindows.begin(), waitingWindows.end(), landed), waitingWindows.end());
  if (waitingWindows.empty() && lookTimer) {
    KillTimer(nullptr, lookTimer);
    lookTimer = 0;
  }
}

}  // namespace

void SettleOnceLanded(HWND window) {
  // A window already waiting is not added twice, and the timer is started only when none is
  // running.
  if (std::find(waitingWindows.begin(), waitingWindows.end(), window) == waitingWindows.end())
    waitingWindows.push_back(window);
  if (!lookTimer) lookTimer = SetTimer(nullptr, 0, kLookMilliseconds, Look);
}
