/*
 * Each test builds a WindowHost of target windows and a Form whose slots are filled by Designate,
 * then calls SwitchWindows, ShowWindowTwo or ApplyTransparency and checks the windows from
 * outside. SwitchAndSample records window 1's alpha and topmost state on a 1 ms timer, which can
 * only fire while the switch dispatches messages in its pauses, so the samples show each step as
 * other programs saw it. Once a test has acted, host->Settle is awaited before windows are read,
 * because several moves are asked without waiting and land later.
 */
#include "core/switch_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/controls.h"
#include "core/fade.h"
#include "core/ending.h"
#include "core/give_back.h"
#include "core/window_record.h"
#include "platform/ending_calls.h"
#include "platform/handle_value.h"
#include "platform/text.h"
#include "tests/switch_form.h"
#include "tests/test_support.h"

namespace {

class SwitchTest : public testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<WindowHost>(L"switch target");
    form = std::make_unique<Form>(SwitchFormSpec());
    // As the main window: however it goes, the program ends there.
    PrepareEndingCalls();
    // Destroying the form's window gives every window back for good, as the ending does; the tests
    // that destroy it mid-fade depend on this.
    form->events.destroyed = [] { GiveBackForGood(); };
    form->Create(false);
    form->Show();
    Designate(host->child, host->second);  // a child in the slot: the actions use its owner
  }
  // Slots hold handle values as text; the switch reads them back and resolves each to its root
  // owner.
  void Designate(HWND one, HWND two) {
    form->SetText(编辑框1, IntToText(HandleValue(one)));
    form->SetText(编辑框4, IntToText(HandleValue(two)));
  }
  // Samples window 1 on a 1 ms timer while a switch runs inside its pauses.
  struct Sample {
    int alpha;
    bool topmost;
  };
  // The lambda captures taken by reference, so the timer is stopped before taken goes out of
  // scope; during receives the sample count so far, letting a test act at a chosen moment of the
  // switch.
  std::vector<Sample> SwitchAndSample(std::function<void(size_t)> during = {}, HWND watched = nullptr) {
    std::vector<Sample> taken;
    if (!watched) watched = host->main;
    const UINT_PTR timer = StartCallbackTimer(1, [&](UINT_PTR) {
      taken.push_back({LayeredAlpha(watched), IsTopmost(watched)});
      if (during) during(taken.size());
    });
    SwitchWindows(*form);
    StopCallbackTimer(timer);
    return taken;
  }
  std::unique_ptr<WindowHost> host;
  std::unique_ptr<Form> form;
};

TEST_F(SwitchTest, CompleteSwitchHidesTwoFadesOneInOnTopAndGivesItBackAsItWas) {
  // Window 1 owns no pop-up here: Wine lifts an owner's pop-ups into the topmost band
  // and never takes them down, which would blur what this test reads.
  HWND one = host->second, two = host->tool;
  Designate(one, two);
  const LONG_PTR styleBefore = ExStyleWithoutEdge(one);
  form->SetText(标签10, "old status");
  const std::vector<Sample> samples = SwitchAndSample({}, one);
  ASSERT_TRUE(host->Settle());

  EXPECT_FALSE(IsWindowVisible(two));
  EXPECT_TRUE(IsWindowVisible(one));
  EXPECT_TRUE(IsZoomed(one));
  // A value of -1 is what these tests read for a window that is not layered: the switch took the
  // layering away again.
  EXPECT_EQ(LayeredAlpha(one), -1);
  EXPECT_EQ(ExStyleWithoutEdge(one), styleBefore) << "not layered, not topmost";
  EXPECT_EQ(GetForegroundWindow(), one);
  EXPECT_EQ(form->Text(标签10), "");
  // At least one sample means the switch did pause and dispatch.
  EXPECT_FALSE(samples.empty());
}

TEST_F(SwitchTest, FadeRisesByTheStepsOfTheSliderOnTopAndNeverFalls) {
  Designate(host->second, host->tool);
  for (int32_t steps : {30, 25}) {
    SCOPED_TRACE(testing::Message() << steps << " steps");
    ShowWindow(host->second, SW_RESTORE);
    form->SetPosition(滑块条1, steps);
    std::vector<int> schedule = {0};
    // The schedule mirrors RunSwitch: alpha 0 first, one FadeStepAlpha per step, then 255.
    for (int32_t step = 1; step <= steps; ++step) schedule.push_back(FadeStepAlpha(steps, step));
    schedule.push_back(255);

    const std::vector<Sample> samples = SwitchAndSample({}, host->second);
    // What the fade looked like from outside: only values of the schedule, never
    // falling, on top while it was still partly transparent.
    int previous = -1, seen = 0;
    for (const Sample& s : samples) {
      if (s.alpha < 0) continue;
      EXPECT_GE(s.alpha, previous);
      if (s.alpha != previous) ++seen;
      previous = s.alpha;
      EXPECT_NE(std::find(schedule.begin(), schedule.end(), s.alpha), schedule.end()) << s.alpha;
      // Only partial alphas must be on top: at 0 the pin is not yet asked, and at 255
      // FinishWindowOne may already have taken the window out of the band.
      if (s.alpha > 0 && s.alpha < 255) {
        EXPECT_TRUE(s.topmost) << s.alpha;
      }
    }
    // With 10 ms pauses and a 1 ms timer most steps are caught; for 30 steps at least 16 distinct
    // values must be seen.
    EXPECT_GT(seen, steps / 2) << "the fade went by in steps";
  }
}

TEST_F(SwitchTest, WindowOneKeepsItsOwnStyleAndLayering) {
  const struct {
    const char* name;
    HWND window;
    // The unfaded case goes through BringUpUnfaded, which never touches layering.
    bool fades;  // a window that draws its own layers is not faded
  } cases[] = {
      {"tool window with a client edge", host->tool, true},
      {"layered by its own program at 200", host->layered, true},
      {"drawing its own layers", host->painted, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Designate(c.window, host->second);
    ShowWindow(host->second, SW_SHOWNOACTIVATE);
    const LONG_PTR styleBefore = ExStyleWithoutEdge(c.window);
    const int alphaBefore = LayeredAlpha(c.window);
    bool faded = false, otherBitsKept = true;
    SwitchAndSample([&](size_t) {
      const int alpha = LayeredAlpha(c.window);
      // The layered case starts at 200, so only a fade can take it lower; negative alphas, meaning
      // not layered, are excluded.
      if (alpha >= 0 && alpha < 200) faded = true;
      // The layered and topmost bits are the switch's to set during it; a change to any other
      // extended style bit fails the case.
      const LONG_PTR now = ExStyleWithoutEdge(c.window) & ~LONG_PTR{WS_EX_LAYERED | WS_EX_TOPMOST};
      if (now != (styleBefore & ~LONG_PTR{WS_EX_LAYERED})) otherBitsKept = false;
    }, c.window);
    ASSERT_TRUE(host->Settle());
    EXPECT_EQ(faded, c.fades);
    EXPECT_TRUE(otherBitsKept) << "during the switch";
    EXPECT_EQ(form->Text(标签10), "");
    EXPECT_TRUE(IsWindowVisible(c.window));
    EXPECT_TRUE(IsZoomed(c.window));
    EXPECT_EQ(GetForegroundWindow(), c.window);
    EXPECT_EQ(ExStyleWithoutEdge(c.window), styleBefore) << "after the switch";
    // The alpha from before comes back: 200 for the window its own program layered, -1 for the
    // others.
    EXPECT_EQ(LayeredAlpha(c.window), alphaBefore);
  }
}

TEST_F(SwitchTest, StatusTellsWhyNothingWasSwitched) {
  const struct {
    const char* slotOne;
    const char* status;
  } cases[] = {
      {"", "请指定一个要切换的窗口"},
      {"abc", "请指定一个要切换的窗口"},
      {"99999999999", "请指定一个要切换的窗口"},
  };
  for (const auto& c : cases) {
    ShowWindow(host->second, SW_SHOWNOACTIVATE);
    form->SetText(编辑框1, c.slotOne);
    SwitchWindows(*form);
    EXPECT_EQ(form->Text(标签10), c.status) << c.slotOne;
    // Window 2 is hidden before window 1 is looked at, and the hide may land late, hence the
    // pumping.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(host->second); })) << "window 2 is hidden all the same";
    EXPECT_EQ(LayeredAlpha(host->main), -1) << "window 1 untouched";
  }
}

TEST_F(SwitchTest, DestroyedWindowOneResolvesToNothing) {
  // With the host gone the slot's handle resolves to no window, so the status is the one for an
  // empty slot, not for a closed window.
  host->Terminate();
  SwitchWindows(*form);
  EXPECT_EQ(form->Text(标签10), "请指定一个要切换的窗口");
}

TEST_F(SwitchTest, WindowOneClosedDuringThePauseIsReported) {
  // Window 1 is one of ours, destroyed by a message that the first pause dispatches.
  HWND doomed = CreateWindowW(L"STATIC", L"doomed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
  Designate(doomed, host->second);
  // The timer stops itself on its first tick: it first fires inside the switch's first pause,
  // after window 1 was resolved and before WindowExists is asked.
  StartCallbackTimer(1, [doomed](UINT_PTR id) {
    StopCallbackTimer(id);
    DestroyWindow(doomed);
  });
  SwitchWindows(*form);
  EXPECT_FALSE(IsWindow(doomed));
  EXPECT_EQ(form->Text(标签10), "要切换的窗口被关闭了");
}

TEST_F(SwitchTest, CheckBoxesChooseWhatASwitchDoes) {
  const struct {
    bool fade, hide;
    bool twoHidden, oneSwitched;
  } cases[] = {
      {false, false, false, false},
      {false, true, true, false},
      {true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "fade " << c.fade << " hide " << c.hide);
    ShowWindow(host->main, SW_RESTORE);
    ShowWindow(host->second, SW_SHOWNOACTIVATE);
    form->SetChecked(选择框1, c.fade);
    form->SetChecked(选择框2, c.hide);
    form->SetText(标签10, "kept");
    SwitchWindows(*form);
    host->Settle();
    EXPECT_EQ(!IsWindowVisible(host->second), c.twoHidden);
    EXPECT_EQ(IsZoomed(host->main) != FALSE, c.oneSwitched);
    // Only a finished fade clears the status line.
    EXPECT_EQ(form->Text(标签10), c.fade ? "" : "kept");
  }
}

TEST_F(SwitchTest, SecondSwitchAskedForDuringAFadeStartsNoFadeAndTheFirstCompletes) {
  // On the same window, so a second fade would find it half faded in.
  Designate(host->tool, host->second);
  const LONG_PTR styleBefore = ExStyleWithoutEdge(host->tool);
  form->SetPosition(滑块条1, 10);
  int asked = 0;
  const std::vector<Sample> samples = SwitchAndSample([&](size_t sampleCount) {
    // A second press at the fifth sample falls inside the fade, so nothing is kept for later; the
    // asked count guards against calling it more than once.
    if (sampleCount == 5 && asked++ == 0) SwitchWindows(*form);
  }, host->tool);
  ASSERT_TRUE(host->Settle());
  EXPECT_EQ(asked, 1);
  int previous = -1;
  for (const Sample& s : samples) {
    if (s.alpha < 0) continue;
    // Had a second fade started, the alpha would have dropped back to 0.
    EXPECT_GE(s.alpha, previous) << "a fade started again from 0";
    previous = s.alpha;
  }
  EXPECT_EQ(LayeredAlpha(host->tool), -1);
  EXPECT_EQ(ExStyleWithoutEdge(host->tool), styleBefore) << "the style from before";
  EXPECT_EQ(form->Text(标签10), "");
}

TEST_F(SwitchTest, FadeWhoseSliderVanishesEndsOpaqueAndNotOnTop) {
  // The main window can be destroyed in the middle of a fade; the steps then read no
  // divisor at all.
  SwitchAndSample([&](size_t sampleCount) {
    // Each step reads the slider's position anew, so here the slider vanishes in the middle of the
    // fade.
    if (sampleCount == 8 && IsWindow(form->Handle(滑块条1))) DestroyWindow(form->Handle(滑块条1));
  });
  ASSERT_TRUE(host->Settle());
  EXPECT_EQ(LayeredAlpha(host->main), -1);
  EXPECT_FALSE(IsTopmost(host->main));
}

TEST_F(SwitchTest, FadeWhoseMainWindowGoesFinishesAtOnce) {
  // "Quit" during a slow fade: the rest of the fade is skipped, not sat out, and
  // window 1 is given back as it was: not layered and not on top.
  form->SetPosition(滑块条1, 300);
  size_t destroyedAt = 0;
  const std::vector<Sample> samples = SwitchAndSample([&](size_t sampleCount) {
    if (sampleCount == 8 && form->Window()) {
      DestroyWindow(form->Window());
      destroyedAt = sampleCount;
    }
  });
  ASSERT_EQ(destroyedAt, 8u);
  // Once the form's window is gone the next pause ends the switch, so fewer than 50 further
  // samples are taken.
  EXPECT_LT(samples.size() - destroyedAt, 50u) << "pauses went on after the window was gone";
  ASSERT_TRUE(host->Settle());
  EXPECT_EQ(LayeredAlpha(host->main), -1);
  EXPECT_FALSE(IsTopmost(host->main));
}

TEST_F(SwitchTest, ShowWindowTwoBringsItBackNormalAndInFront) {
  ShowWindow(host->second, SW_MAXIMIZE);
  ShowWindow(host->second, SW_HIDE);
  ShowWindowTwo(*form);
  // SW_SHOWNORMAL brings the maximised, hidden window back unzoomed.
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host->second) && !IsZoomed(host->second); }));
  EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == host->second; }));
  ASSERT_TRUE(host->Settle());  // on top and off again are asked without waiting
  EXPECT_FALSE(IsTopmost(host->second));
}

TEST_F(SwitchTest, TransparencyFollowsTheSliderAndKeepsTheOtherBits) {
  Designate(host->main, host->tool);
  const LONG_PTR styleBefore = ExStyleWithoutEdge(host->tool);
  // Even at 255 the window stays layered, as the slider set it.
  for (int32_t position : {0, 128, 255}) {
    form->SetPosition(滑块条2, position);
    ApplyTransparency(*form);
    EXPECT_EQ(LayeredAlpha(host->tool), position);
    EXPECT_EQ(ExStyleWithoutEdge(host->tool), styleBefore | WS_EX_LAYERED) << "stays layered, as the user set it";
  }
  EXPECT_TRUE(IsWindowVisible(host->tool));
}

TEST_F(SwitchTest, ActionsOnNoWindowTwoDoNothingVisible) {
  // An empty slot resolves to no window: neither action changes anything, and the status is kept.
  form->SetText(编辑框4, "");
  form->SetText(标签10, "kept");
  ShowWindowTwo(*form);
  ApplyTransparency(*form);
  EXPECT_EQ(form->Text(标签10), "kept");
  EXPECT_EQ(LayeredAlpha(host->second), -1);
}

}  // namespace
