#include "core/window_helpers.h"
#include "core/window_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

TEST(PumpedDelay, DispatchesWhileWaitingAndNeverEndsEarly) {
  MessageCounter counter;
  UniqueHandle invalidTimer{CreateEventW(nullptr, FALSE, FALSE, nullptr)};  // not a timer
  const struct {
    const char* name;
    std::function<void()> pause;
    int milliseconds;
  } cases[] = {
      {"timer", [] { PumpedDelay(30); }, 30},
      {"no timer", [] { PumpedDelayOn(nullptr, 30); }, 30},
      {"not a timer", [&] { PumpedDelayOn(invalidTimer.get(), 30); }, 30},
  };
  for (const auto& c : cases) {
    const int before = counter.count();
    counter.Post();
    const ULONGLONG start = GetTickCount64();
    c.pause();
    // The tick count moves in steps of up to 16 ms; allow one step below the length.
    EXPECT_GE(GetTickCount64() - start + 16, static_cast<ULONGLONG>(c.milliseconds)) << c.name;
    EXPECT_EQ(counter.count(), before + 1) << c.name;
  }
}

TEST(PumpedDelay, AsksForAHighResolutionTimerUntilTheSystemRefusesItOnce) {
  constexpr DWORD kHighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
  const struct {
    const char* name;
    bool createRefuses, setRefuses;  // the flag, with ERROR_INVALID_PARAMETER
    DWORD firstCreateFails;          // another error, once
    std::vector<DWORD> flagsAsked;   // over three pauses
  } cases[] = {
      {"taken", false, false, 0, {kHighResolution, kHighResolution, kHighResolution}},
      {"refused by CreateWaitableTimerExW", true, false, 0, {kHighResolution, 0, 0, 0}},
      {"refused by SetWaitableTimer", false, true, 0, {kHighResolution, 0, 0, 0}},
      {"another failure is no refusal", false, false, ERROR_NOT_ENOUGH_MEMORY,
       {kHighResolution, 0, kHighResolution, kHighResolution}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DWORD> flagsAsked;
    std::vector<LONGLONG> dueTimes;
    std::vector<HANDLE> highResolution;
    SetPauseTimerCalls({[&](DWORD flags) -> HANDLE {
                          flagsAsked.push_back(flags);
                          if (c.firstCreateFails && flagsAsked.size() == 1) {
                            SetLastError(c.firstCreateFails);
                            return nullptr;
                          }
                          if (c.createRefuses && (flags & kHighResolution)) {
                            SetLastError(ERROR_INVALID_PARAMETER);
                            return nullptr;
                          }
                          HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, flags, TIMER_ALL_ACCESS);
                          if (flags & kHighResolution) highResolution.push_back(timer);
                          return timer;
                        },
                        [&](HANDLE timer, LONGLONG dueTime) {
                          dueTimes.push_back(dueTime);
                          if (c.setRefuses && std::count(highResolution.begin(), highResolution.end(), timer)) {
                            SetLastError(ERROR_INVALID_PARAMETER);
                            return FALSE;
                          }
                          LARGE_INTEGER due;
                          due.QuadPart = dueTime;
                          return SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
                        }});
    for (int pause = 0; pause < 3; ++pause) {
      const ULONGLONG start = GetTickCount64();
      PumpedDelay(10);
      EXPECT_GE(GetTickCount64() - start + 16, 10u) << "a pause of its full length all the same";
    }
    EXPECT_EQ(flagsAsked, c.flagsAsked);
    EXPECT_EQ(PausesUseHighResolutionTimers(), !c.createRefuses && !c.setRefuses);
    for (LONGLONG due : dueTimes) EXPECT_EQ(due, -100000) << "10 ms, relative";
  }
  SetPauseTimerCalls({});
}

TEST(PumpedDelay, MessagePostedDuringThePauseIsDispatchedBeforeItEnds) {
  MessageCounter counter;
  // A timer message queued a few milliseconds into the pause.
  StartCallbackTimer(5, [&counter](UINT_PTR id) {
    StopCallbackTimer(id);
    counter.Post();
  });
  PumpedDelay(60);
  EXPECT_EQ(counter.count(), 1);
}

TEST(PumpedDelay, LeavesAQuitMessageQueued) {
  PostQuitMessage(3);
  PumpedDelay(10);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
