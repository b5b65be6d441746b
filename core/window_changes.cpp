#include "core/window_changes.h"

#include "core/ending.h"
#include "core/record_watch.h"
#include "core/window_record.h"
#include "platform/window_calls.h"

namespace {

// The window whose record could not be written for the last change asked of it.
HWND refusedRecord = nullptr;

bool Written(HWND window, bool written) {
  // A window gone meanwhile refuses the write too: nothing is left of it to change or to
  // lose, and what is asked of it does nothing, as it always did.
  if (!written && !IsWindow(window)) written = true;
  if (!written) {
    refusedRecord = window;
  } else if (refusedRecord == window) {
    refusedRecord = nullptr;
  }
  return written;
}

// The part of the record the change touches, written before anything is asked; false
// when nothing may change any more, or when the window refused its record: a change
// with no record could never be given back.
bool RecordFirst(HWND window, Touches part) {
  if (ProgramEnding()) return false;
  switch (part) {
    case Touches::Nothing: return true;
    case Touches::Visibility: return Written(window, RecordVisibility(window));
    case Touches::Layering: return Written(window, RecordLayering(window));
    case Touches::Topmost: return Written(window, RecordTopmost(window));
  }
  return true;
}

// The hide is asked without waiting. Wine hands it to the window's thread in turn with
// the messages sent after it; Windows queues it as an event that the thread may take
// only after such a message. So the window is looked at after each of a few round trips
// to its program, waited for without dispatching (nothing of ours runs before window
// 1's turn) and no longer than any call on another program's window. False when it is
// still shown; answered tells whether its program took the last round trip.
bool HiddenAfterRoundTrips(HWND window, bool& answered) {
  constexpr int kRoundTrips = 3;
  for (int trip = 0; trip < kRoundTrips; ++trip) {
    DWORD_PTR result = 0;
    answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerDeadlineMilliseconds, &result) != 0;
    if (!IsWindowVisible(window)) return true;
    if (!answered) return false;
  }
  return false;
}

void HideByShowWindowAsync(HWND window) { ShowWindowAsync(window, SW_HIDE); }

HideDelivery deliverHide = HideByShowWindowAsync;

}  // namespace

HideDelivery SetHideDelivery(HideDelivery delivery) {
  const HideDelivery previous = deliverHide;
  deliverHide = delivery ? delivery : HideByShowWindowAsync;
  return previous;
}

bool RecordRefused(HWND window) { return window && refusedRecord == window; }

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
  SettleOnceLanded(window);
  return true;
}

bool ChangeTopmost(HWND window, bool topmost, std::function<void()> call) {
  if (!RecordFirst(window, Touches::Topmost)) return false;
  const bool atOnce = CallInTurn(window, std::move(call));
  const WasTopmost was = TopmostRecorded(window);
  const Asked asked = topmost ? Asked::Topmost : Asked::NotTopmost;
  if (was != WasTopmost::NoRecord && (was == WasTopmost::Yes) == topmost)
    SettleOnceLanded(window, asked);
  else
    TopmostAsked(window, asked);
  return atOnce;
}

bool HideWatched(HWND window, bool visible) {
  if (ProgramEnding()) return true;
  const DWORD hiddenAt = GetTickCount();
  const HideRecord record = RecordHide(window, visible);
  if (!Written(window, record != HideRecord::Refused)) return false;
  const bool recorded = record == HideRecord::Kept;
  // Hidden by its own program, with no hide of ours on record: there is nothing of ours
  // to hide. A hide asked all the same would land after whatever show its program is
  // just making, and leave the window hidden with no record.
  if (!visible && !recorded) return true;
  const HideDelivery deliver = deliverHide;
  CallInTurn(window, [window, deliver] { deliver(window); });
  if (recorded) HideAsked(window);
  if (!window) return true;
  // A hide queued behind a call of ours that still waits for the program has not been
  // asked of it yet: what the program answers meanwhile says nothing of it.
  const bool queued = CallsOnTheirWay(window);
  bool answered = false;
  const bool seenHidden = !queued && HiddenAfterRoundTrips(window, answered);
  // Watched from here: a show by another hand before now left it visible above.
  if (queued || seenHidden || !answered) {
    if (recorded) WatchForShow(window, hiddenAt, seenHidden);
    return true;
  }
  // It answered and kept its window. Where round trips come in turn with the hide, it
  // refused it: no record of a hide stays on a window we did not hide. Elsewhere the hide
  // may land later, and a window hidden then with no record would be lost for good; one
  // its program hides itself before the ending, shown by the give-back, is the lesser
  // fault. So the record stays, watched until the window is seen hidden and shown again.
  if (!RoundTripsTellHidesLanded()) {
    if (recorded) WatchForShow(window, hiddenAt, false);
    return false;
  }
  if (VisibilityRecorded(window) != WasShown::NoRecord) DropVisibilityPart(window);
  return false;
}

void ShowAsAsked(HWND window, int command) {
  if (ProgramEnding()) return;
  CallInTurn(window, [window, command] { ShowWindowAsync(window, command); });
  ShowAsked(window);
}

void SwitchOverWith(HWND window, bool showAsked) {
  if (ProgramEnding()) return;
  if ((showAsked || !HiddenByTovrin(window)) && VisibilityRecorded(window) != WasShown::NoRecord)
    DropVisibilityPart(window);
  SettleOnceLanded(window);
}
