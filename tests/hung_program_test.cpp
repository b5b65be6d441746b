// The running program beside programs that stop answering: window 1's before a switch
// and in the middle of a fade, window 2's for Ctrl+1 and the transparency slider.
// Whatever hangs, the hotkeys keep working, and each window ends as the switch means it
// to once its program answers again.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "core/controls.h"
#include "core/ending.h"
#include "core/give_back.h"
#include "core/window_record.h"
#include "platform/handle_value.h"
#include "tests/support/hotkey_test_support.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

constexpr wchar_t kNotAnswering[] = L"要切换的窗口没有响应";
constexpr wchar_t kWindowTwoNotHidden[] = L"窗口2没有隐藏";
constexpr wchar_t kBefore[] = L"before the switch";

class HungProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tovrin.mainWindow());
    SetControlText(tovrin.control(编辑框1), std::to_wstring(HandleValue(one.main)));
    SetControlText(tovrin.control(编辑框4), std::to_wstring(HandleValue(two.main)));
    SetControlText(tovrin.control(标签10), kBefore);
  }
  std::wstring Status() const { return ControlText(tovrin.control(标签10)); }
  // The program answers a question of ours within the bound.
  bool TovrinAnswers(UINT milliseconds = 2000) const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(tovrin.mainWindow(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, milliseconds, &result) != 0;
  }

  WindowHost one{L"window 1 hangs"}, two{L"window 2"};
  TovrinProcess tovrin;
};

TEST_F(HungProgramTest, WindowOneHungBeforeTheSwitchIsLeftUntouchedAndCtrlOneStillWorks) {
  const LONG_PTR styleBefore = ExStyleWithoutEdge(one.main);
  one.Hang(4000);
  PressKeys({VK_OEM_3});
  EXPECT_TRUE(PumpUntil([&] { return Status() == kNotAnswering; }));
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(two.main); })) << "window 2 is hidden all the same";

  PressKeys({VK_CONTROL, '1'});
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(two.main) != FALSE; }));
  EXPECT_FALSE(one.Answers()) << "window 2 came back while window 1's program still hung";

  // Nothing was asked of window 1 that could land once its program answers.
  ASSERT_TRUE(PumpUntil([&] { return one.Answers(); }, 8000));
  ASSERT_TRUE(one.Settle());
  EXPECT_EQ(ExStyleWithoutEdge(one.main), styleBefore);
  EXPECT_EQ(LayeredAlpha(one.main), -1);
  EXPECT_FALSE(IsZoomed(one.main));
}

TEST_F(HungProgramTest, WindowOneHungInTheMiddleOfAFadeEndsUnlayeredAndNotOnTopOnceItAnswers) {
  const LONG_PTR styleBefore = ExStyleWithoutEdge(one.main);
  SendMessageW(tovrin.control(滑块条1), TBM_SETPOS, TRUE, 300);
  PressKeys({VK_OEM_3});
  ASSERT_TRUE(PumpUntil([&] {
    const int alpha = LayeredAlpha(one.main);
    return alpha > 0 && alpha < 100;
  })) << "the fade is under way";
  one.Hang(8000);

  PressKeys({VK_CONTROL, '1'});
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(two.main) != FALSE; }));
  EXPECT_FALSE(one.Answers()) << "window 2 came back while window 1's program still hung";

  ASSERT_TRUE(PumpUntil([&] { return Status() != kBefore; }, 15000)) << "the switch ended";
  const bool endedWhileHung = !one.Answers();
  EXPECT_EQ(Status(), endedWhileHung ? kNotAnswering : L"");
  ASSERT_TRUE(PumpUntil([&] { return one.Answers(); }, 15000));
  // What was asked of it meanwhile reaches it one request after another.
  EXPECT_TRUE(PumpUntil([&] { return ExStyleWithoutEdge(one.main) == styleBefore; })) << "not layered, not on top";
  EXPECT_EQ(LayeredAlpha(one.main), -1);
  EXPECT_TRUE(IsWindowVisible(one.main));
  EXPECT_TRUE(IsZoomed(one.main));
  EXPECT_TRUE(TovrinAnswers());
  // As it was before: nothing of it is Tovrin's to give back any more.
  EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(one.main) == 0; })) << "its record stayed";
}

// Window 1's program busy in the style change that starts the fade, for longer than the
// switch waits: the switch stops there, and gives back what it asked once the program
// answers. A pin the program made itself meanwhile is its own, and stays.
TEST_F(HungProgramTest, APinWindowOnesProgramMadeWhileTheSwitchWaitedForItStaysItsOwn) {
  ASSERT_FALSE(IsTopmost(one.main));
  one.SlowStyleChanges(INFINITE);
  PressKeys({VK_OEM_3});
  ASSERT_TRUE(PumpUntil([&] { return one.InStyleChange(); })) << "the fade's style change never reached its program";
  ASSERT_TRUE(one.PutOnTopByItsProgram(one.main));
  ASSERT_TRUE(IsTopmost(one.main));
  ASSERT_TRUE(PumpUntil([&] { return Status() == kNotAnswering; }));
  one.SlowStyleChanges(0);

  EXPECT_TRUE(PumpUntil([&] { return !one.InStyleChange() && one.Settle() && LayeredAlpha(one.main) == -1; }))
      << "its layering not given back";
  ASSERT_TRUE(one.Settle());
  EXPECT_TRUE(IsTopmost(one.main)) << "its program's own pin taken away";
  EXPECT_FALSE(IsZoomed(one.main)) << "asked to show after the switch stopped";
  EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(one.main) == 0; })) << "its record stayed";
}

// A program that is busy for a moment, or hung with our calls still on their way, is
// slow, not refusing: the switch goes on, and what it asked lands once the program answers.
TEST_F(HungProgramTest, BusyProgramsAreWaitedForNotRefused) {
  const struct {
    const char* name;
    DWORD oneBusy, twoBusy;  // milliseconds
    bool sliderFirst;        // the slider was moved on window 2 while its program hung
    DWORD oneSlowStyle;      // window 1's program takes that long over each style change
  } cases[] = {
      {"window 2 busy for 400 ms", 0, 400, false, 0},
      {"window 1 busy for 600 ms", 600, 0, false, 0},
      {"window 2 hung, after the slider was moved on it", 0, 3000, true, 0},
      {"window 1 slow over each style change, 500 ms", 0, 0, false, 500},
  };
  HWND slider = tovrin.control(滑块条2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetControlText(tovrin.control(标签10), kBefore);
    if (c.twoBusy) two.Hang(c.twoBusy);
    if (c.sliderFirst) {
      PostMessageW(slider, WM_KEYDOWN, VK_LEFT, 0);
      ASSERT_TRUE(PumpUntil([&] { return SendMessageW(slider, TBM_GETPOS, 0, 0) == 254; }));
    }
    if (c.oneSlowStyle) one.SlowStyleChanges(c.oneSlowStyle);
    if (c.oneBusy) one.Hang(c.oneBusy);
    PressKeys({VK_OEM_3});
    EXPECT_TRUE(PumpUntil([&] { return Status() == L""; }, 10000)) << "the fade completed";
    if (c.oneSlowStyle) one.SlowStyleChanges(0);
    EXPECT_TRUE(IsZoomed(one.main));
    EXPECT_EQ(LayeredAlpha(one.main), -1) << "window 1 got its own layering back";
    ASSERT_TRUE(PumpUntil([&] { return two.Answers(); }, 8000));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(two.main); })) << "the hide landed";
    if (c.sliderFirst) {
      EXPECT_TRUE(PumpUntil([&] { return LayeredAlpha(two.main) == 254; }));
    }
    EXPECT_NE(Status(), kWindowTwoNotHidden);

    PressKeys({VK_CONTROL, '1'});
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(two.main) != FALSE; }));
    ShowWindow(one.main, SW_RESTORE);
  }
}

TEST_F(HungProgramTest, WindowTwoHungFreezesNeitherCtrlOneNorTheTransparencySlider) {
  const LONG_PTR styleBefore = ExStyleWithoutEdge(two.main);
  ASSERT_TRUE(IsWindowVisible(two.main));
  two.Hang(4000);
  PressKeys({VK_CONTROL, '1'});
  HWND slider = tovrin.control(滑块条2);
  for (int i = 0; i < 5; ++i) PostMessageW(slider, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_TRUE(PumpUntil([&] { return SendMessageW(slider, TBM_GETPOS, 0, 0) == 250; }));
  EXPECT_TRUE(TovrinAnswers());
  EXPECT_FALSE(two.Answers()) << "the program answered while window 2's program still hung";

  // Once it answers, window 2 is as the user set it: layered at the slider's position,
  // with every other bit it had.
  ASSERT_TRUE(PumpUntil([&] { return two.Answers(); }, 8000));
  ASSERT_TRUE(two.Settle());
  EXPECT_TRUE(PumpUntil([&] { return LayeredAlpha(two.main) == 250; }));
  EXPECT_EQ(ExStyleWithoutEdge(two.main), styleBefore | WS_EX_LAYERED);
  EXPECT_TRUE(IsWindowVisible(two.main));
}

}  // namespace
