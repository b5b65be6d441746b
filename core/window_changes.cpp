#include "core/window_changes.h"

#include "core/show_watch.h"
#include "core/window_record.h"
#include "platform/window_calls.h"

namespace {

// The part of the record the change touches, written before anything is asked; false
// when nothing may change any more.
bool RecordFirst(HWND window, Touches part) {
  if (ProgramEnding()) return false;
  switch (part) {
    case Touches::Nothing: break;
    case Touches::Visibility: RecordVisibility(window); break;
    case Touches::Layering: RecordLayering(window); break;
    case Touches::Topmost: RecordTopmost(window); break;
  }
  return true;
}

}  // namespace

bool ChangeInTurn(HWND window, Touches part, std::function<void()> call) {
  return RecordFirst(window, part) && CallInTurn(window, std::move(call));
}

bool ChangeWithin(HWND window, Touches part, std::function<void()> call, DWORD milliseconds) {
  if (!RecordFirst(window, part)) return false;
  // One the system counts hung would only make the user wait: the call is queued for when
  // it answers again.
  if (IsHungAppWindow(window)) milliseconds = 0;
  return CallWithin(window, std::move(call), milliseconds);
}

bool ChangeLater(HWND window, Touches part, std::function<void()> call) {
  if (!RecordFirst(window, part)) return false;
  CallWithoutWaiting(window, std::move(call));
  return true;
}

bool HideRecorded(HWND window, bool visible) {
  if (ProgramEnding()) return false;
  const bool recorded = RecordHide(window, visible);
  CallInTurn(window, [window] { ShowWindowAsync(window, SW_HIDE); });
  return recorded;
}

void ShowAsAsked(HWND window, int command) {
  if (ProgramEnding()) return;
  CallInTurn(window, [window, command] { ShowWindowAsync(window, command); });
  SettleHideOnceShown(window);
}
