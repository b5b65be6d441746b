#include "core/hidden_mark.h"

#include <cstdint>
#include <vector>

#include "core/window_helpers.h"
#include "platform/form.h"

namespace {

BOOL CALLBACK CollectMarked(HWND window, LPARAM found) {
  if (MarkOf(window)) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

// The top-level windows that carry a mark, hidden or not; taken before any is shown.
std::vector<HWND> MarkedWindows() {
  std::vector<HWND> found;
  EnumWindows(CollectMarked, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Shown first, unmarked after: whatever happens in between, the window is never
// hidden without its mark.
void GiveBack(HWND window) {
  if (!IsWindowVisible(window)) ShowWindowAsyncForward(window, SW_SHOWNOACTIVATE);
  Unmark(window);
}

LONG WINAPI GiveBackThenCrash(EXCEPTION_POINTERS*) {
  GiveBackOwnHiddenWindows();
  return EXCEPTION_CONTINUE_SEARCH;  // and the process ends as it would have
}

}  // namespace

void HideAndMark(HWND window) {
  // A top-level window is visible when its own style says so; read that way it costs one
  // round trip to Wine's server instead of two, on the hotkey's path.
  if (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE)
    SetPropW(window, kHiddenMark, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentProcessId())));
  ShowWindowAsyncForward(window, SW_HIDE);
}

void Unmark(HWND window) { RemovePropW(window, kHiddenMark); }

DWORD MarkOf(HWND window) {
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(GetPropW(window, kHiddenMark)));
}

void GiveBackOwnHiddenWindows() {
  for (HWND window : MarkedWindows())
    if (MarkOf(window) == GetCurrentProcessId()) GiveBack(window);
}

void GiveBackWindowsOfEndedInstances() {
  for (HWND window : MarkedWindows()) {
    const DWORD marker = MarkOf(window);
    if (marker != GetCurrentProcessId() && !ProcessHasForm(marker)) GiveBack(window);
  }
}

void GiveBackOnCrash() { SetUnhandledExceptionFilter(GiveBackThenCrash); }
