// Windows the switch cannot change, and what it says of them. An elevated program's
// windows refuse a program without administrator rights; Wine runs every program with
// the same rights, so the decision is tested through the token query's seam, on the
// actions inside this process. A window the window manager cloaks (on another virtual
// desktop, a suspended Store app's frame) is visible and not on screen; Wine cloaks
// nothing, so that decision is tested through the cloak query's seam. A program that
// keeps its window shown when told to hide it is real here: the running tovrin.exe meets
// one and reports it.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/controls.h"
#include "core/elevation.h"
#include "core/switch_actions.h"
#include "core/ending.h"
#include "core/give_back.h"
#include "core/window_record.h"
#include "platform/cloaking.h"
#include "platform/handle_value.h"
#include "platform/text.h"
#include "tests/support/hotkey_test_support.h"
#include "tests/switch_form.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

constexpr char kWindowOneElevated[] = "要切换的窗口需要管理员权限";
constexpr char kWindowTwoElevated[] = "窗口2需要管理员权限";
constexpr char kWindowOneElsewhere[] = "要切换的窗口不在当前桌面";

// The token query answers from a set of process ids for as long as it lives.
class ElevatedProcesses {
 public:
  ElevatedProcesses() : previous_(SetElevationQuery([this](DWORD id) { return ids.count(id) != 0; })) {}
  ~ElevatedProcesses() { SetElevationQuery(previous_); }
  ElevatedProcesses(const ElevatedProcesses&) = delete;
  ElevatedProcesses& operator=(const ElevatedProcesses&) = delete;
  std::set<DWORD> ids;

 private:
  ElevationQuery previous_;
};

// The cloak query answers from a set of windows for as long as it lives, as
// DwmGetWindowAttribute(DWMWA_CLOAKED) answers on Windows 10/11 for a window on another
// virtual desktop.
class CloakedWindows {
 public:
  CloakedWindows() : previous_(SetCloakQuery([this](HWND window) { return windows.count(window) != 0; })) {}
  ~CloakedWindows() { SetCloakQuery(previous_); }
  CloakedWindows(const CloakedWindows&) = delete;
  CloakedWindows& operator=(const CloakedWindows&) = delete;
  std::set<HWND> windows;

 private:
  CloakQuery previous_;
};

class OutOfReachTest : public testing::Test {
 protected:
  void SetUp() override {
    form.Create(false);
    form.Show();
    form.SetPosition(滑块条1, 3);
    form.SetText(编辑框1, IntToText(HandleValue(one.main)));
    form.SetText(编辑框4, IntToText(HandleValue(two.main)));
  }
  bool Untouched(const WindowHost& host) const {
    return host.Settle() && IsWindowVisible(host.main) && !IsZoomed(host.main) && LayeredAlpha(host.main) == -1;
  }
  WindowHost one{L"window one"}, two{L"window two"};
  Form form{SwitchFormSpec()};
};

TEST_F(OutOfReachTest, AnElevatedProgramsWindowIsLeftAloneAndTheStatusSaysWhy) {
  const DWORD self = GetCurrentProcessId();
  const struct {
    const char* elevated;
    std::set<DWORD> ids;
    std::string status;
    bool oneSwitched, twoHidden;
  } cases[] = {
      {"window 1's program", {one.processId()}, kWindowOneElevated, false, true},
      {"window 2's program", {two.processId()}, kWindowTwoElevated, false, false},
      {"both, and this program too", {one.processId(), two.processId(), self}, "", true, true},
      {"none", {}, "", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elevated);
    ShowWindow(one.main, SW_RESTORE);
    ShowWindow(two.main, SW_SHOWNOACTIVATE);
    DropVisibilityPart(two.main);  // shown again, as Ctrl+1 would
    ASSERT_TRUE(Untouched(one));
    ElevatedProcesses elevated;
    elevated.ids = c.ids;
    form.SetText(标签10, "before");
    SwitchWindows(form);
    EXPECT_EQ(form.Text(标签10), c.status);
    ASSERT_TRUE(one.Settle() && two.Settle());
    EXPECT_EQ(IsZoomed(one.main) != FALSE, c.oneSwitched);
    if (!c.oneSwitched) {
      EXPECT_TRUE(Untouched(one));
    }
    EXPECT_EQ(IsWindowVisible(two.main) == FALSE, c.twoHidden);
    EXPECT_EQ(RecordOwnerOf(two.main) != 0, c.twoHidden) << "marked exactly when hidden";
  }
}

TEST_F(OutOfReachTest, ACloakedWindowIsNeitherSwitchedNorHidden) {
  const struct {
    const char* cloaked;
    bool oneCloaked, twoCloaked;
    std::string status;
    bool oneSwitched, twoHidden;
  } cases[] = {
      {"window 1", true, false, kWindowOneElsewhere, false, true},
      {"window 2", false, true, "", true, false},
      {"both", true, true, kWindowOneElsewhere, false, false},
      {"neither", false, false, "", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cloaked);
    ShowWindow(one.main, SW_RESTORE);
    ShowWindow(two.main, SW_SHOWNOACTIVATE);
    DropVisibilityPart(two.main);  // shown again, as Ctrl+1 would
    ASSERT_TRUE(Untouched(one));
    // What the last switch left on window 1 goes once it has landed.
    ASSERT_TRUE(PumpUntil([&] { return RecordOwnerOf(one.main) == 0; }));
    CloakedWindows cloaked;
    if (c.oneCloaked) cloaked.windows.insert(one.main);
    if (c.twoCloaked) cloaked.windows.insert(two.main);
    form.SetText(标签10, "before");
    SwitchWindows(form);
    EXPECT_EQ(form.Text(标签10), c.status);
    ASSERT_TRUE(one.Settle() && two.Settle());
    EXPECT_EQ(IsZoomed(one.main) != FALSE, c.oneSwitched);
    if (!c.oneSwitched) {
      EXPECT_TRUE(Untouched(one));
      EXPECT_FALSE(IsTopmost(one.main));
      EXPECT_EQ(RecordOwnerOf(one.main), 0u) << "nothing recorded on window 1";
    }
    // A hide of a window on another desktop would leave it hidden there with no record.
    EXPECT_EQ(IsWindowVisible(two.main) == FALSE, c.twoHidden);
    EXPECT_EQ(RecordOwnerOf(two.main) != 0, c.twoHidden) << "marked exactly when hidden";
  }
}

TEST_F(OutOfReachTest, CtrlOneAndTheSliderLeaveAnElevatedWindowTwoAlone) {
  SwitchWindows(form);  // hidden while it was within reach
  ASSERT_TRUE(two.Settle());
  ASSERT_FALSE(IsWindowVisible(two.main));
  const struct {
    const char* action;
    void (*run)(Form& form);
  } actions[] = {
      {"Ctrl+1", ShowWindowTwo},
      {"the transparency slider", ApplyTransparency},
  };
  form.SetPosition(滑块条2, 40);
  {
    ElevatedProcesses elevated;
    elevated.ids = {two.processId()};
    for (const auto& action : actions) {
      SCOPED_TRACE(action.action);
      form.SetText(标签10, "before");
      action.run(form);
      EXPECT_EQ(form.Text(标签10), kWindowTwoElevated);
      ASSERT_TRUE(two.Settle());
      EXPECT_FALSE(IsWindowVisible(two.main));
      EXPECT_EQ(LayeredAlpha(two.main), -1);
    }
  }
  // The same actions on a program of our rights: the token query's own answer here.
  ApplyTransparency(form);
  ShowWindowTwo(form);
  ASSERT_TRUE(two.Settle());
  EXPECT_TRUE(IsWindowVisible(two.main));
  EXPECT_EQ(LayeredAlpha(two.main), 40);
}

TEST(Elevation, AProcessThatCannotBeOpenedCountsAsElevated) {
  DWORD ended = 0;
  {
    WindowHost gone(L"ended");
    ended = gone.processId();
  }
  ASSERT_NE(ended, 0u);
  EXPECT_TRUE(ProcessElevated(ended));
  // Windows of no program: nothing to refuse.
  EXPECT_FALSE(BeyondOurRights(nullptr));
  EXPECT_FALSE(BeyondOurRights(HandleFrom(0x7FFFFFF0)));
}

TEST(TovrinOutOfReach, AWindowTwoThatStaysShownIsReportedAndTheSwitchStops) {
  WindowHost host(L"refuses to hide");
  host.RefuseToHide();
  TovrinProcess tovrin;
  ASSERT_TRUE(tovrin.mainWindow());
  SetControlText(tovrin.control(编辑框1), std::to_wstring(HandleValue(host.main)));
  SetControlText(tovrin.control(编辑框4), std::to_wstring(HandleValue(host.second)));
  SendMessageW(tovrin.control(滑块条1), TBM_SETPOS, TRUE, 3);
  SetControlText(tovrin.control(标签10), L"before the switch");
  PostMessageW(tovrin.control(按钮1), BM_CLICK, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return ControlText(tovrin.control(标签10)) == L"窗口2没有隐藏"; }))
      << ControlText(tovrin.control(标签10)).size();
  ASSERT_TRUE(host.Settle());
  EXPECT_TRUE(IsWindowVisible(host.second));
  EXPECT_EQ(RecordOwnerOf(host.second), 0u) << "no mark on a window that was not hidden";
  PumpFor(300);
  EXPECT_FALSE(IsZoomed(host.main)) << "window 1 is not brought up over it";
  EXPECT_EQ(LayeredAlpha(host.main), -1);
}

}  // namespace
