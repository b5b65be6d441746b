// Windows the switch cannot change, and what it says of them. Windows keeps a program
// from changing the windows of a program of a higher integrity level (an elevated one, one
// with UI access), and such a window refuses even the record written on it; Wine runs
// every program at one level and refuses no property, so the decision is tested through
// the seams for the token query and for the record's write, on the actions inside this
// process. A window the window manager cloaks (on another virtual desktop, a suspended
// Store app's frame) is visible and not on screen; Wine cloaks nothing, so that decision
// is tested through the cloak query's seam. A program that keeps its window shown when
// told to hide it is real here: the running tovrin.exe meets one and reports it.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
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

constexpr DWORD kMedium = SECURITY_MANDATORY_MEDIUM_RID, kHigh = SECURITY_MANDATORY_HIGH_RID;
constexpr DWORD kUiAccess = SECURITY_MANDATORY_MEDIUM_RID + 0x10;  // medium, raised by UI access

// The token query answers from a table of process ids for as long as it lives, medium for
// a process not in it, as Windows answers TokenIntegrityLevel; kIntegrityUnknown stands
// for a process that cannot be opened.
class IntegrityLevels {
 public:
  IntegrityLevels() : previous_(SetIntegrityQuery([this](DWORD id) { return Of(id); })) {}
  ~IntegrityLevels() { SetIntegrityQuery(previous_); }
  IntegrityLevels(const IntegrityLevels&) = delete;
  IntegrityLevels& operator=(const IntegrityLevels&) = delete;
  std::map<DWORD, DWORD> levels;

 private:
  DWORD Of(DWORD id) const {
    const auto level = levels.find(id);
    return level == levels.end() ? kMedium : level->second;
  }
  IntegrityQuery previous_;
};

// The windows in the set refuse every property written on them for as long as it lives,
// as a window of a higher integrity level refuses SetPropW on Windows; or only the one
// named, which stands for a write that fails after others were taken.
std::set<HWND> refusingWindows;
const wchar_t* refusedName = nullptr;
BOOL WINAPI WriteUnlessRefused(HWND window, const wchar_t* name, HANDLE value) {
  if (refusingWindows.count(window) && (!refusedName || std::wstring(name) == refusedName)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return SetPropW(window, name, value);
}
class RefusingRecords {
 public:
  RefusingRecords() : previous_(SetRecordWrite(WriteUnlessRefused)) {}
  ~RefusingRecords() {
    SetRecordWrite(previous_);
    refusingWindows.clear();
    refusedName = nullptr;
  }
  RefusingRecords(const RefusingRecords&) = delete;
  RefusingRecords& operator=(const RefusingRecords&) = delete;

 private:
  RecordWrite previous_;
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
    IntegrityLevels integrity;
    for (DWORD id : c.ids) integrity.levels[id] = kHigh;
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

// Refused as Windows refuses: by integrity level, and by the window itself, which keeps
// every property from a program below its own. A change whose record could not be written
// is not asked at all: it could never be given back.
TEST_F(OutOfReachTest, AWindowIsRefusedByItsProgramsIntegrityLevelOrByRefusingItsRecord) {
  enum class Action { kSwitch, kSlider };
  const struct {
    const char* situation;
    Action action;
    bool onWindowOne;  // else window 2
    DWORD level;       // of that window's program
    bool refusesRecord;
    std::string status;
    bool changed;  // window 1 brought up; window 2 hidden, or made see-through
    const wchar_t* onlyRefused = nullptr;  // the one property refused, where not all are
  } cases[] = {
      {"window 2's program at our level", Action::kSwitch, false, kMedium, false, "", true},
      {"window 2's program above ours", Action::kSwitch, false, kHigh, false, kWindowTwoElevated, false},
      {"window 2's program with UI access, not elevated", Action::kSwitch, false, kUiAccess, false,
       kWindowTwoElevated, false},
      {"window 2's process not to be opened, its window taking the record", Action::kSwitch, false,
       kIntegrityUnknown, false, "", true},
      {"window 2's process not to be opened, its window refusing the record", Action::kSwitch, false,
       kIntegrityUnknown, true, kWindowTwoElevated, false},
      {"window 1's program with UI access, not elevated", Action::kSwitch, true, kUiAccess, false,
       kWindowOneElevated, false},
      {"window 1's process not to be opened, its window taking the record", Action::kSwitch, true,
       kIntegrityUnknown, false, "", true},
      {"window 1 refusing the record", Action::kSwitch, true, kMedium, true, kWindowOneElevated, false},
      // Made see-through for the fade, then refusing the show's record: not left unseen.
      {"window 1 refusing only the record of its show", Action::kSwitch, true, kMedium, true, kWindowOneElevated,
       false, L"Tovrin.WasVisible"},
      {"the slider, window 2 refusing the record", Action::kSlider, false, kMedium, true, kWindowTwoElevated,
       false},
      {"the slider, window 2 taking the record", Action::kSlider, false, kIntegrityUnknown, false, "", true},
  };
  form.SetPosition(滑块条2, 40);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    ShowWindow(one.main, SW_RESTORE);
    ShowWindow(two.main, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(Untouched(one));
    // What the last row left goes once it has landed, as Ctrl+1 and the ending would.
    GiveBackWindow(two.main);
    ASSERT_TRUE(PumpUntil([&] { return RecordOwnerOf(one.main) == 0 && RecordOwnerOf(two.main) == 0; }));
    ASSERT_TRUE(Untouched(two));

    const WindowHost& host = c.onWindowOne ? one : two;
    IntegrityLevels integrity;
    integrity.levels[host.processId()] = c.level;
    RefusingRecords refusing;
    if (c.refusesRecord) refusingWindows.insert(host.main);
    refusedName = c.onlyRefused;
    const int changesBefore = ChangesTaken(host.main);
    form.SetText(标签10, "before");
    if (c.action == Action::kSwitch) {
      SwitchWindows(form);
    } else {
      form.SetText(标签10, "");
      ApplyTransparency(form);
    }
    EXPECT_EQ(form.Text(标签10), c.status);
    ASSERT_TRUE(one.Settle() && two.Settle());
    if (c.onWindowOne) {
      EXPECT_EQ(IsZoomed(one.main) != FALSE, c.changed);
    } else if (c.action == Action::kSwitch) {
      EXPECT_EQ(IsWindowVisible(two.main) == FALSE, c.changed);
    } else {
      EXPECT_EQ(LayeredAlpha(two.main) == 40, c.changed);
    }
    if (!c.changed) {
      // Refused at the first change, nothing may have been asked of it; refused later, what
      // was asked before goes back as soon as its program takes it.
      if (c.onlyRefused) {
        EXPECT_GT(ChangesTaken(host.main), changesBefore) << "nothing was asked before the refusal";
      } else {
        EXPECT_EQ(ChangesTaken(host.main), changesBefore) << "asked a change whose record was refused";
      }
      EXPECT_TRUE(PumpUntil([&] { return Untouched(host); })) << "left changed, alpha " << LayeredAlpha(host.main);
      EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(host.main) == 0; }))
          << "a record left on a window that was not changed";
      EXPECT_FALSE(IsTopmost(host.main));
    } else if (!c.onWindowOne) {
      // Window 1's record goes once the switch is over with it; window 2 stays changed.
      EXPECT_NE(RecordOwnerOf(host.main), 0u) << "changed with no record of it";
    }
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
    IntegrityLevels integrity;
    integrity.levels[two.processId()] = kHigh;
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

TEST(Elevation, TheIntegrityLevelIsReadFromTheTokenAndUnknownForAProcessThatCannotBeOpened) {
  const DWORD own = IntegrityLevelOf(GetCurrentProcessId());
  EXPECT_NE(own, kIntegrityUnknown);
  {
    WindowHost host(L"at our level");
    EXPECT_EQ(IntegrityLevelOf(host.processId()), own) << "a program started by this one runs at its level";
  }
  // Process ids are multiples of four: no process has this one.
  constexpr DWORD kNoProcess = 0xFFFFFFF6;
  ASSERT_EQ(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, kNoProcess), nullptr);
  EXPECT_EQ(IntegrityLevelOf(kNoProcess), kIntegrityUnknown);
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
