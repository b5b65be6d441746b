#include "core/window_helpers.h"
#include "core/ending.h"
#include "core/give_back.h"
#include "core/window_changes.h"
#include "core/window_record.h"
#include "platform/window_calls.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

class WindowHelpersTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { host = new WindowHost(L"切换测试窗口 helpers"); }
  static void TearDownTestSuite() { delete host; }
  static WindowHost* host;
};
WindowHost* WindowHelpersTest::host = nullptr;

HWND DeadWindow() {
  HWND window = CreateWindowW(L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(window);
  return window;
}

TEST_F(WindowHelpersTest, RootOwnerWalksParentsAndOwnersShortOfAHiddenOwner) {
  ASSERT_TRUE(IsWindow(host->main));
  ASSERT_FALSE(IsWindowVisible(host->hiddenOwner));
  EXPECT_EQ(RootOwnerOf(host->child), host->main);
  EXPECT_EQ(RootOwnerOf(host->owned), host->main);
  EXPECT_EQ(RootOwnerOf(host->main), host->main);
  EXPECT_EQ(RootOwnerOf(host->ownedByHidden), host->ownedByHidden) << "not its hidden owner";
  EXPECT_EQ(RootOwnerOf(host->hiddenOwner), host->hiddenOwner);
  EXPECT_EQ(WindowTitleOf(RootOwnerOf(host->ownedByHidden)), "切换测试窗口 helpers owned by hidden");
  EXPECT_EQ(RootOwnerOf(nullptr), nullptr);
  EXPECT_EQ(RootOwnerOf(DeadWindow()), nullptr);

  // An owner that Tovrin hid is still the one the user sees.
  ASSERT_TRUE(HideAndRecord(host->main));
  ASSERT_TRUE(host->Settle());
  EXPECT_EQ(RootOwnerOf(host->owned), host->main);
  EXPECT_EQ(RootOwnerOf(host->child), host->main);
  GiveBackWindow(host->main);
  ASSERT_TRUE(host->Settle());
  EXPECT_TRUE(IsWindowVisible(host->main));
}

TEST_F(WindowHelpersTest, TitleComesBackAsGbk) {
  EXPECT_EQ(WindowTitleOf(host->main), "切换测试窗口 helpers");
  EXPECT_EQ(WindowTitleOf(host->owned), "切换测试窗口 helpers owned");
  EXPECT_EQ(WindowTitleOf(host->child), "");
  EXPECT_EQ(WindowTitleOf(nullptr), "");
}

TEST_F(WindowHelpersTest, AlphaMakesAnotherProcesssWindowLayeredAndKeepsItsOtherBits) {
  const LONG_PTR before = ExStyleWithoutEdge(host->tool);
  ASSERT_EQ(before & (WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE | WS_EX_LAYERED), WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE);
  const struct { int32_t alpha; int expected; } cases[] = {{0, 0}, {300, 44}, {256, 0}, {128, 128}, {255, 255}};
  for (const auto& c : cases) {
    EXPECT_TRUE(SetWindowAlpha(host->tool, c.alpha)) << c.alpha;
    EXPECT_EQ(ExStyleWithoutEdge(host->tool), before | WS_EX_LAYERED) << c.alpha;
    EXPECT_EQ(LayeredAlpha(host->tool), c.expected) << c.alpha;
  }
}

TEST_F(WindowHelpersTest, PinPutsOnTopAndInFrontThenUnpins) {
  PinWindow(host->second, true);
  EXPECT_TRUE(PumpUntil([] { return IsTopmost(host->second) && GetForegroundWindow() == host->second; }));
  PinWindow(host->second, false);
  EXPECT_TRUE(PumpUntil([] { return !IsTopmost(host->second); }));
}

// A pin its program takes late, after what an earlier change of ours waited for has
// landed: the parts waiting to settle must not take the window, still out of the band, for
// given back, or the pin lands with no record of the band and stays for good.
TEST(PinLandingLate, KeepsTheRecordOfTheBandThroughASettleThatWaitedBeforeIt) {
  WindowHost host(L"切换测试窗口 late pin");
  HWND window = host.main;
  ASSERT_FALSE(IsTopmost(window));
  // Its program busy twice in a row: a call of ours waits out the first, and the pin,
  // asked once that call is back, lands after the second.
  const UINT busy = RegisterWindowMessageW(L"TovrinTestHost.Sleep");
  ASSERT_TRUE(PostMessageW(window, busy, 600, 0) && PostMessageW(window, busy, 1500, 0));
  ASSERT_TRUE(ChangeLater(window, Touches::Nothing, [window] {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
    Sleep(100);  // the program is in its second busy spell before the pin is asked
  }));
  PinWindow(window, true);
  // Asked once nothing of ours is on its way, it must not have landed yet, or the look
  // after it would find the window pinned whatever the rule.
  ASSERT_TRUE(PumpUntil([&] { return !CallsOnTheirWay(window); }));
  ASSERT_FALSE(IsTopmost(window)) << "the pin landed before its program's second busy spell";
  ASSERT_TRUE(PumpUntil([&] { return IsTopmost(window); }, 5000)) << "the pin never landed";
  PumpFor(600);  // the parts waiting to settle looked at again, the pin on
  EXPECT_EQ(TopmostRecorded(window), WasTopmost::No) << "pinned with no record of the band";

  GiveBackWindow(window);
  ASSERT_TRUE(host.Settle());
  EXPECT_TRUE(PumpUntil([&] { return !IsTopmost(window) && RecordOwnerOf(window) == 0; }))
      << "not given back out of the band";
}

}  // namespace
