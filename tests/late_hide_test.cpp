// A hide that window 2's program takes after answering. On Windows the hide reaches
// another thread as an event in its queue, and a program inside its own SendMessage to
// another thread, or in a COM wait, answers sent messages (our round trips) without
// taking it: the window may still be shown when the switch gives up on it, and be hidden
// later. Wine hands the hide over in turn with sent messages and cannot show this, so the
// switch runs inside this process, on windows of another, through two seams:
// - this program counts as on a system that reports every show as a WinEvent, as
//   Windows does (which is how it tells that an answered round trip proves nothing);
// - the hide is posted to the window's program, which takes it only once it leaves a
//   SendMessage to a stalled thread of its own, answering sent messages meanwhile: what
//   Windows does with ShowWindowAsync's event.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/controls.h"
#include "core/ending.h"
#include "core/give_back.h"
#include "core/record_watch.h"
#include "core/switch_actions.h"
#include "core/window_changes.h"
#include "core/window_record.h"
#include "platform/handle_value.h"
#include "platform/text.h"
#include "tests/switch_form.h"
#include "tests/test_support.h"

namespace {

constexpr char kWindowTwoNotHidden[] = "窗口2没有隐藏";

// Windows' behaviour, for as long as it lives: every show is reported, and the hide
// comes as an event the program takes in turn with what is posted to it. Off: Wine's own.
class AsOnWindows {
 public:
  explicit AsOnWindows(bool on)
      : showsReported_(CountShowsAsReportedForTests(on)),
        delivery_(SetHideDelivery(on ? WindowHost::PostHide : nullptr)) {}
  ~AsOnWindows() {
    SetHideDelivery(delivery_);
    CountShowsAsReportedForTests(showsReported_);
  }
  AsOnWindows(const AsOnWindows&) = delete;
  AsOnWindows& operator=(const AsOnWindows&) = delete;

 private:
  bool showsReported_;
  HideDelivery delivery_;
};

// Window 2's program is inside a SendMessage to a stalled thread of its own when the
// switch hides the window: it answers the round trips with the window still shown, so
// the status line says the window was not hidden and the switch stops. Then the program
// is let go, and takes the hide, or refuses it, or takes it and then shows the window
// again itself and later hides it itself. However it went, once the program has ended,
// no window is left hidden by Tovrin with no way back, and none its own program hid is
// shown. Where shows go unreported (Wine), the hide comes in turn with the round trips,
// and one answered with the window still shown is a refusal: no record of a hide stays.
TEST(LateHide, AHideTakenAfterTheRoundTripsIsNeitherLostNorShownWrongly) {
  const struct {
    const char* program;
    bool windows;
    bool refuses;
    bool showsAgainThenHidesItself;
    bool hiddenOnceLetGo;  // and until the ending
    bool tovrinsHideOnRecord;
    bool visibleAfterTheEnding;
  } cases[] = {
      {"takes the hide late", true, false, false, true, true, true},
      {"refuses the hide", true, true, false, false, true, true},
      {"takes the hide late, shows the window again and hides it itself", true, false, true, true, false, false},
      {"refuses the hide, under Wine", false, true, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    ForgetTheEndingForTests();
    WindowHost host(L"takes the hide late");
    HWND window = host.second;
    Form form{SwitchFormSpec()};
    form.Create(false);
    form.Show();
    form.SetText(编辑框1, IntToText(HandleValue(host.main)));
    form.SetText(编辑框4, IntToText(HandleValue(window)));
    if (c.refuses) host.RefuseToHide();
    if (c.showsAgainThenHidesItself) {
      host.ReportEveryShow();
      host.ShowAgainOnceHidden(window, 1000);
    }
    {
      AsOnWindows asOnWindows(c.windows);
      if (c.windows) host.SendToAStalledThread();
      form.SetText(标签10, "before");
      SwitchWindows(form);
      EXPECT_EQ(form.Text(标签10), kWindowTwoNotHidden);
      EXPECT_TRUE(IsWindowVisible(window)) << "the hide landed while its program was away from its queue";
      EXPECT_FALSE(IsZoomed(host.main)) << "the switch went on to window 1";

      if (c.windows) {
        ASSERT_TRUE(host.LetTheStalledThreadGo());
      }
      if (c.showsAgainThenHidesItself) {
        ASSERT_TRUE(PumpUntil([&] { return !host.ShowingAgain(); }, 10000))
            << "the program did not take the hide, show the window again and hide it itself";
      }
      ASSERT_TRUE(host.Settle());
      PumpFor(600);  // the looks at the watched window
      EXPECT_EQ(IsWindowVisible(window) == FALSE, c.hiddenOnceLetGo);
      EXPECT_EQ(HiddenByTovrin(window), c.tovrinsHideOnRecord);

      GiveBackForGood();  // the program ends
    }
    ASSERT_TRUE(host.Settle());
    EXPECT_TRUE(PumpUntil([&] { return (IsWindowVisible(window) != FALSE) == c.visibleAfterTheEnding; }))
        << (c.visibleAfterTheEnding ? "hidden by Tovrin, with no way back" : "shown against its program's will");
    EXPECT_EQ(RecordOwnerOf(window), 0u);
    PumpFor(600);  // the watch on a window with no record left goes at a look
  }
}

}  // namespace
