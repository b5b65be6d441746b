// The switch and Ctrl+1 of the running program on windows of another program that are
// not plain: in the topmost band, owned by a hidden window; and a user who presses
// again while a switch fades window 1 in.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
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

constexpr WPARAM kShowHotkeyId = 33001;    // Ctrl+1 is registered first
constexpr WPARAM kSwitchHotkeyId = 33002;
constexpr wchar_t kBefore[] = L"before the switch";

// Another process's thread held still while in scope, as a loaded machine holds it:
// messages posted to it meanwhile wait in its queue. Let go on every path, a failing
// check included.
class HeldThread {
 public:
  explicit HeldThread(DWORD threadId) : thread_(OpenThread(THREAD_SUSPEND_RESUME, FALSE, threadId)) {
    held_ = thread_ && SuspendThread(thread_.get()) != static_cast<DWORD>(-1);
  }
  ~HeldThread() {
    if (held_) ResumeThread(thread_.get());
  }
  HeldThread(const HeldThread&) = delete;
  HeldThread& operator=(const HeldThread&) = delete;
  bool Held() const { return held_; }

 private:
  UniqueHandle thread_;
  bool held_ = false;
};

class SwitchExeTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tovrin.mainWindow()); }
  void Designate(HWND one, HWND two) {
    SetControlText(tovrin.control(编辑框1), one ? std::to_wstring(HandleValue(one)) : L"");
    SetControlText(tovrin.control(编辑框4), std::to_wstring(HandleValue(two)));
  }
  void Steps(int steps) { SendMessageW(tovrin.control(滑块条1), TBM_SETPOS, TRUE, steps); }
  void Click(int button) { SendMessageW(tovrin.control(button), BM_CLICK, 0, 0); }  // returns when it is done
  std::wstring Status() const { return ControlText(tovrin.control(标签10)); }
  // A switch of 30 steps on host.second, as window 1, that is over as the user sees it and
  // is giving window 1 its layering back, its program busy there for that long (INFINITE:
  // until let go with host.SlowStyleChanges(0)).
  void SwitchInItsTail(DWORD busyMilliseconds) {
    Steps(30);
    PostMessageW(tovrin.control(按钮1), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] {
      const int alpha = LayeredAlpha(host.second);
      return alpha > 0 && alpha < 200;
    })) << "the fade is under way";
    host.SlowStyleChanges(busyMilliseconds);  // taking the layering off again keeps the program busy
    ASSERT_TRUE(PumpUntil([&] { return host.InStyleChange(); }, 10000)) << "the switch is giving window 1 back";
  }
  // Replaces an edit box's text by keys posted to it, in turn with the messages posted
  // before them.
  static void PostText(HWND edit, const std::wstring& text) {
    PostMessageW(edit, EM_SETSEL, 0, -1);
    for (wchar_t ch : text) PostMessageW(edit, WM_CHAR, ch, 0);
  }
  // Whether the program dispatches a message posted now within a few seconds. A switch
  // that starts once the one before it ends has asked for its hide of window 2 by then:
  // its first pause is the first place it dispatches.
  bool TakesMessagesPostedNow() const {
    HWND box = tovrin.control(编辑框1);
    SendMessageW(box, EM_SETMODIFY, FALSE, 0);
    PostMessageW(box, EM_SETMODIFY, TRUE, 0);
    return PumpUntil([box] { return SendMessageW(box, EM_GETMODIFY, 0, 0) != 0; });
  }
  // Whether a is above b in the z-order.
  static bool Above(HWND a, HWND b) {
    for (HWND w = GetWindow(a, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
      if (w == b) return true;
    return false;
  }

  WindowHost host{L"not plain"};
  TovrinProcess tovrin;
};

TEST_F(SwitchExeTest, WindowInTheTopmostBandStaysThereAndOneOutsideStaysOutside) {
  const struct {
    const char* name;
    HWND window;
    bool asWindowOne;  // else window 2, hidden by a switch and brought back by Ctrl+1
  } cases[] = {
      {"topmost, as window 1", host.topmost, true},
      {"topmost, as window 2", host.topmost, false},
      {"not topmost, as window 1", host.second, true},
      {"not topmost, as window 2", host.second, false},
  };
  Steps(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool topmostBefore = IsTopmost(c.window);
    if (c.asWindowOne) {
      Designate(c.window, host.tool);
      Click(按钮1);
    } else {
      Designate(host.main, c.window);
      Click(按钮1);
      ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(c.window); }));
      Click(显示窗口);
      ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(c.window) != FALSE; }));
    }
    ASSERT_TRUE(host.Settle());
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == c.window; }));
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(IsTopmost(c.window), topmostBefore);
    ShowWindow(host.tool, SW_SHOWNOACTIVATE);
    ShowWindow(c.window, SW_RESTORE);
  }
}

TEST_F(SwitchExeTest, WindowOwnedByAHiddenOwnerIsTheWindowSwitched) {
  ASSERT_FALSE(IsWindowVisible(host.hiddenOwner));
  ASSERT_TRUE(IsWindowVisible(host.ownedByHidden));
  Steps(5);
  // As window 2: it is the one hidden, and Ctrl+1 brings it back.
  Designate(nullptr, host.ownedByHidden);
  SendMessageW(tovrin.control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);
  Click(按钮1);
  ASSERT_TRUE(host.Settle());
  EXPECT_FALSE(IsWindowVisible(host.ownedByHidden)) << "window 2 left on screen";
  Click(显示窗口);
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.ownedByHidden) != FALSE; }));

  // As window 1: it comes up, and its owner stays hidden.
  SendMessageW(tovrin.control(选择框1), BM_SETCHECK, BST_CHECKED, 0);
  Designate(host.ownedByHidden, host.tool);
  SetControlText(tovrin.control(标签10), kBefore);
  Click(按钮1);
  ASSERT_TRUE(host.Settle());
  EXPECT_EQ(Status(), L"");
  EXPECT_TRUE(IsZoomed(host.ownedByHidden));
  EXPECT_EQ(GetForegroundWindow(), host.ownedByHidden);
  EXPECT_FALSE(IsWindowVisible(host.hiddenOwner)) << "the hidden owner was brought up";
  EXPECT_FALSE(IsZoomed(host.hiddenOwner));

  // An owner that is visible is still the window switched, also once Tovrin hid it.
  ShowWindow(host.tool, SW_SHOWNOACTIVATE);
  SendMessageW(tovrin.control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);
  Designate(nullptr, host.owned);
  Click(按钮1);
  ASSERT_TRUE(host.Settle());
  EXPECT_FALSE(IsWindowVisible(host.main));
  Click(显示窗口);
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.main) != FALSE; }));
}

TEST_F(SwitchExeTest, SwitchesAskedForDuringAFadeStartNoFadeInsideIt) {
  HWND one = host.second;
  const LONG_PTR styleBefore = ExStyleWithoutEdge(one);
  Designate(one, host.tool);
  // A long fade: the presses below are taken inside it even on a loaded machine. What is
  // still queued when a fade ends is the next switch's.
  Steps(300);
  SetControlText(tovrin.control(标签10), kBefore);
  PostMessageW(tovrin.mainWindow(), WM_HOTKEY, kSwitchHotkeyId, 0);
  ASSERT_TRUE(PumpUntil([&] { return LayeredAlpha(one) > 0; })) << "the fade is under way";
  // The hotkey held down, the button clicked, and presses posted by the thousand; behind
  // them, to the same thread, a message that tells when they have all been taken.
  for (int i = 0; i < 3000; ++i) PostMessageW(tovrin.mainWindow(), WM_HOTKEY, kSwitchHotkeyId, 0);
  for (int i = 0; i < 20; ++i) PostMessageW(tovrin.control(按钮1), BM_CLICK, 0, 0);
  HWND slot = tovrin.control(编辑框1);
  PostMessageW(slot, EM_SETLIMITTEXT, 77, 0);

  int previous = 0, falls = 0;
  bool takenInTheFade = false;
  PumpUntil([&] {
    const int alpha = LayeredAlpha(one);
    if (alpha >= 0 && alpha < previous) ++falls;
    if (alpha >= 0) previous = alpha;
    const bool fading = Status() == kBefore;
    if (!takenInTheFade && fading) {
      DWORD_PTR limit = 0;
      // Still fading once the answer is back: the marker was taken before the fade ended.
      takenInTheFade = SendMessageTimeoutW(slot, EM_GETLIMITTEXT, 0, 0, SMTO_ABORTIFHUNG, 10000, &limit) &&
                       limit == 77 && Status() == kBefore;
    }
    return falls > 0 || !tovrin.Running() || !fading;
  }, 60000);
  EXPECT_EQ(falls, 0) << "a fade started inside the running one";
  ASSERT_TRUE(takenInTheFade) << "the presses outlasted the fade";
  ASSERT_TRUE(tovrin.Running());
  EXPECT_EQ(Status(), L"");
  ASSERT_TRUE(host.Settle());
  EXPECT_EQ(ExStyleWithoutEdge(one), styleBefore) << "not layered, not topmost";
  // What was queued meanwhile found the switch running and did nothing.
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutW(tovrin.mainWindow(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result));
  ASSERT_TRUE(host.Settle());
  EXPECT_EQ(ExStyleWithoutEdge(one), styleBefore);
  EXPECT_EQ(LayeredAlpha(one), -1);
}

TEST_F(SwitchExeTest, CtrlOneDuringAFadeEndsWithWindowTwoInFront) {
  HWND one = host.second, two = host.tool;
  Designate(one, two);
  Steps(60);
  SetControlText(tovrin.control(标签10), kBefore);
  PostMessageW(tovrin.control(按钮1), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] {
    const int alpha = LayeredAlpha(one);
    return alpha > 0 && alpha < 150;
  })) << "the fade is under way";
  ASSERT_FALSE(IsWindowVisible(two));
  PostMessageW(tovrin.control(显示窗口), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return Status() != kBefore; }, 20000)) << "the switch ended";
  ASSERT_TRUE(host.Settle());
  EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == two; }));
  ASSERT_TRUE(host.Settle());
  EXPECT_TRUE(IsWindowVisible(two));
  EXPECT_TRUE(Above(two, one)) << "window 1 ended in front of the user's last word";
  EXPECT_FALSE(IsTopmost(one));
  EXPECT_FALSE(IsTopmost(two));
}

// Once the fade is over, window 1 gets its own state back, which may wait for its
// program a moment: a press then is the user's next switch, not one lost.
TEST_F(SwitchExeTest, APressAsTheFadeEndsIsTheNextSwitch) {
  Designate(host.second, host.tool);
  SendMessageW(tovrin.control(选择框2), BM_SETCHECK, BST_UNCHECKED, 0);
  ASSERT_NO_FATAL_FAILURE(SwitchInItsTail(1000));

  // Right then the user designates another window 1 and presses the hotkey.
  Designate(host.main, host.tool);
  PostMessageW(tovrin.mainWindow(), WM_HOTKEY, kSwitchHotkeyId, 0);
  host.SlowStyleChanges(0);
  EXPECT_TRUE(PumpUntil([&] { return IsZoomed(host.main) != FALSE; }, 10000)) << "the press was lost";
  EXPECT_TRUE(PumpUntil([&] { return Status() == L"" && LayeredAlpha(host.main) == -1; }, 10000));
  EXPECT_TRUE(IsZoomed(host.second));
  EXPECT_TRUE(PumpUntil([&] { return LayeredAlpha(host.second) == -1; }));
}

// A press kept for once the switch is over gives way to what the user did after it:
// Ctrl+1 brought window 2 back, or another window 2 was designated. Each is posted
// behind the press, as the user's keys and clicks come, and both are taken while the
// switch waits for window 1's program: let go at once, that program could end the wait
// before Tovrin took them (on a loaded machine its thread may not run in between), and
// the press would then be one made after the switch, Ctrl+1 taken during the fade it
// starts.
TEST_F(SwitchExeTest, APressKeptForLaterGivesWayToTheUsersLaterWord) {
  const struct {
    const char* name;
    bool ctrlOne;  // else another window 2 is designated
  } cases[] = {{"Ctrl+1 after the press", true}, {"another window 2 designated after the press", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Designate(host.second, host.tool);
    SetControlText(tovrin.control(标签10), kBefore);
    ASSERT_NO_FATAL_FAILURE(SwitchInItsTail(INFINITE));

    PostMessageW(tovrin.mainWindow(), WM_HOTKEY, kSwitchHotkeyId, 0);
    HWND two = host.tool;
    std::function<bool()> laterWordTaken;
    if (c.ctrlOne) {
      PostMessageW(tovrin.mainWindow(), WM_HOTKEY, kShowHotkeyId, 0);
      laterWordTaken = [&] { return IsWindowVisible(two) != FALSE; };
    } else {
      two = host.main;
      const std::wstring slot = std::to_wstring(HandleValue(two));
      PostText(tovrin.control(编辑框4), slot);
      laterWordTaken = [this, slot] { return ControlText(tovrin.control(编辑框4)) == slot; };
    }
    ASSERT_TRUE(PumpUntil(laterWordTaken)) << "the user's later word was not taken while the switch waited";
    host.SlowStyleChanges(0);
    ASSERT_TRUE(PumpUntil([&] { return Status() == L""; }, 10000)) << "the switch ended";
    ASSERT_TRUE(TakesMessagesPostedNow()) << "a switch runs on";
    ASSERT_TRUE(host.Settle());
    EXPECT_TRUE(IsWindowVisible(two)) << "hidden by a switch the user had taken back";
    ShowWindow(host.tool, SW_SHOWNOACTIVATE);
    ShowWindow(host.second, SW_RESTORE);
    ASSERT_TRUE(host.Settle());
  }
}

// The same on a loaded machine where Tovrin's thread does not run while the user presses,
// takes the press back and window 1's program lets go: its wait then sees the call done
// ahead of the two presses still queued. They were made during the switch all the same,
// and no new switch hides window 2 again and fades window 1 in from nothing.
TEST_F(SwitchExeTest, APressKeptForLaterGivesWayToTheUsersLaterWordStillQueuedAsTheSwitchEnds) {
  const struct {
    const char* name;
    bool ctrlOne;  // else another window 2 is designated
  } cases[] = {{"Ctrl+1 after the press", true}, {"another window 2 designated after the press", false}};
  HWND one = host.second;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Designate(one, host.tool);
    SetControlText(tovrin.control(标签10), kBefore);
    ASSERT_NO_FATAL_FAILURE(SwitchInItsTail(INFINITE));

    HWND two = c.ctrlOne ? host.tool : host.main;
    {
      const HeldThread held(GetWindowThreadProcessId(tovrin.mainWindow(), nullptr));
      ASSERT_TRUE(held.Held());
      PostMessageW(tovrin.mainWindow(), WM_HOTKEY, kSwitchHotkeyId, 0);
      if (c.ctrlOne)
        PostMessageW(tovrin.mainWindow(), WM_HOTKEY, kShowHotkeyId, 0);
      else
        PostText(tovrin.control(编辑框4), std::to_wstring(HandleValue(two)));
      host.SlowStyleChanges(0);
      ASSERT_TRUE(PumpUntil([&] { return !host.InStyleChange() && LayeredAlpha(one) == -1; }, 10000))
          << "window 1's program took its layering back";
      PumpFor(200);  // Tovrin's helper thread, which made the call, reports it done meanwhile
    }

    // A new switch would make window 1 see-through at once and fade it in: watched for
    // longer than such a fade takes.
    int alpha = -1;
    EXPECT_FALSE(PumpUntil([&] {
      alpha = LayeredAlpha(one);
      return alpha >= 0 && alpha < 200;
    }, 3000)) << "a new switch faded window 1 in again, seen at alpha " << alpha;
    ASSERT_TRUE(PumpUntil([&] { return Status() == L""; }, 10000)) << "the switch ended";
    ASSERT_TRUE(TakesMessagesPostedNow()) << "a switch runs on";
    ASSERT_TRUE(host.Settle());
    EXPECT_TRUE(IsWindowVisible(two)) << "hidden by a switch the user had taken back";
    ASSERT_EQ(LayeredAlpha(one), -1);
    ShowWindow(host.tool, SW_SHOWNOACTIVATE);
    ShowWindow(one, SW_RESTORE);
    ASSERT_TRUE(host.Settle());
  }
}

// Window 2 painted by its own program with UpdateLayeredWindow would stop drawing for
// good once given layering attributes: the slider leaves it alone, and so does the end.
TEST_F(SwitchExeTest, TheSliderLeavesAWindowThatDrawsItsOwnLayersAlone) {
  ASSERT_TRUE(host.RepaintOwnLayers());
  ASSERT_EQ(LayeredAlpha(host.painted), -1);
  Designate(host.main, host.painted);
  HWND slider = tovrin.control(滑块条2);
  SendMessageW(slider, TBM_SETPOS, TRUE, 101);
  SendMessageW(slider, WM_KEYDOWN, VK_LEFT, 0);
  ASSERT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 100);
  ASSERT_TRUE(host.Settle());
  EXPECT_EQ(LayeredAlpha(host.painted), -1);
  EXPECT_TRUE(host.RepaintOwnLayers()) << "it no longer draws itself";

  ASSERT_TRUE(ChooseFromTrayMenu(tovrin.mainWindow(), kTrayMenuQuit));
  ASSERT_NE(tovrin.WaitForExit(), STILL_ACTIVE);
  ASSERT_TRUE(host.Settle());
  EXPECT_TRUE(host.RepaintOwnLayers());
  EXPECT_EQ(RecordOwnerOf(host.painted), 0u);
}

// A window whose class keeps its own device context (OpenGL, many games) cannot be
// layered: as window 1 it comes up maximised without a fade, never layered on the way;
// as window 2 the slider leaves its opacity alone, and the status line says so.
TEST_F(SwitchExeTest, AWindowThatCannotBeLayeredIsNeverMadeSeeThrough) {
  const LONG_PTR exStyleBefore = ExStyleWithoutEdge(host.ownDc);
  {
    SCOPED_TRACE("as window 1");
    Designate(host.ownDc, host.second);
    Steps(30);
    PostMessageW(tovrin.control(按钮1), BM_CLICK, 0, 0);
    bool seenLayered = false;
    ASSERT_TRUE(PumpUntil([&] {
      seenLayered = seenLayered || (GetWindowLongPtrW(host.ownDc, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
      return !IsWindowVisible(host.second) && IsZoomed(host.ownDc) && Status() == L"";
    }, 10000)) << "the switch did not bring it up";
    // Watched a moment longer: what the switch gives back at its end may come after.
    PumpUntil([&] {
      seenLayered = seenLayered || (GetWindowLongPtrW(host.ownDc, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
      return false;
    }, 500);
    EXPECT_FALSE(seenLayered) << "made layered on the way";
    EXPECT_EQ(ExStyleWithoutEdge(host.ownDc), exStyleBefore);
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(host.ownDc) == 0; })) << "its record stayed";
    ShowWindow(host.ownDc, SW_RESTORE);
    ShowWindow(host.second, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(host.Settle());
  }
  {
    SCOPED_TRACE("as window 2");
    Designate(host.main, host.ownDc);
    HWND slider = tovrin.control(滑块条2);
    SendMessageW(slider, TBM_SETPOS, TRUE, 101);
    SendMessageW(slider, WM_KEYDOWN, VK_LEFT, 0);
    ASSERT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 100);
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(LayeredAlpha(host.ownDc), -1);
    EXPECT_EQ(ExStyleWithoutEdge(host.ownDc), exStyleBefore);
    EXPECT_EQ(RecordOwnerOf(host.ownDc), 0u);
    EXPECT_EQ(Status(), L"窗口2不能设为透明");
  }
}

}  // namespace
