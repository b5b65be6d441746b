// The hotkeys and the capture box of the running program, driven by real key presses
// as a user's keyboard sends them and watched from outside.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/controls.h"
#include "platform/handle_value.h"
#include "tests/support/hotkey_test_support.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

// Equality lets the capture-box test skip the release check when a row leaves the switch hotkey
// unchanged.
struct Combination {
  UINT flags, key;
  bool operator==(const Combination& other) const { return flags == other.flags && key == other.key; }
  bool operator!=(const Combination& other) const { return !(*this == other); }
};

// host gives the two target windows and tovrin is the running program; each test gets a fresh
// pair.
class TovrinHotkeysTest : public testing::Test {
 protected:
  void SetUp() override {
    // Every later step writes into this window's controls, so a missing window ends the test here.
    ASSERT_TRUE(tovrin.mainWindow());
    // Window 1 and window 2 as the picker would designate them; three fade steps.
    SetControlText(tovrin.control(编辑框1), std::to_wstring(HandleValue(host.main)));
    SetControlText(tovrin.control(编辑框4), std::to_wstring(HandleValue(host.second)));
    // The slider is set through TBM_SETPOS with a redraw.
    SendMessageW(tovrin.control(滑块条1), TBM_SETPOS, TRUE, 3);
  }
  // A switch ends by clearing the status line, so mark it before and wait for that.
  void ExpectSwitch(const std::function<void()>& trigger) {
    SetControlText(tovrin.control(标签10), L"before the switch");
    trigger();
    // PumpUntil waits for the other process; a timeout shows up as a failed expectation, not as a
    // hang.
    EXPECT_TRUE(PumpUntil([&] { return ControlText(tovrin.control(标签10)).empty(); })) << "the switch ran to its end";
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(host.second); }));
    EXPECT_TRUE(IsZoomed(host.main));
    EXPECT_EQ(LayeredAlpha(host.main), -1) << "given back without layering";
  }
  void ExpectShow(const std::function<void()>& trigger) {
    // The switch run just before has hidden window 2, so the show can be seen to happen.
    ASSERT_FALSE(IsWindowVisible(host.second));
    trigger();
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.second) != FALSE; }));
  }
  // WM_HOTKEY goes straight to the main window, skipping the keyboard, so only the identifier
  // chooses the action.
  void PostHotkey(int32_t identifier) { PostMessageW(tovrin.mainWindow(), WM_HOTKEY, identifier, 0); }

  WindowHost host{L"hotkey target"};
  TovrinProcess tovrin;
};

TEST_F(TovrinHotkeysTest, DefaultsSwitchAndShowWhetherTheMainWindowIsShownOrHidden) {
  const struct {
    const char* how;
    std::function<void()> pressSwitch, pressShow;
  } ways[] = {
      {"grave accent and Ctrl+1", [] { PressKeys({VK_OEM_3}); }, [] { PressKeys({VK_CONTROL, '1'}); }},
      {"their identifiers, Ctrl+1 registered first", [&] { PostHotkey(33002); }, [&] { PostHotkey(33001); }},
  };
  for (bool hidden : {false, true}) {
    if (hidden) {
      // WM_CLOSE hides the main window and the program keeps running; the hidden pass checks that
      // the hotkeys still reach it.
      PostMessageW(tovrin.mainWindow(), WM_CLOSE, 0, 0);
      ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(tovrin.mainWindow()); }));
    }
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(way.how) + (hidden ? ", main window hidden" : ", main window shown"));
      ExpectSwitch(way.pressSwitch);
      // Showing window 2 again restores the state the next way's switch needs.
      ExpectShow(way.pressShow);
    }
  }
}

TEST_F(TovrinHotkeysTest, CaptureBoxNamesEachPressMakesItTheSwitchHotkeyAndCaptionsTheButton) {
  HWND main = tovrin.mainWindow(), box = tovrin.control(热键框), button = tovrin.control(按钮1);
  const struct {
    const char* press;
    bool tabIntoBox;  // else the focus is put there directly
    std::initializer_list<WORD> keys;
    std::optional<Combination> takenByOther;
    std::wstring boxText, status;
    Combination switchHotkey;  // what the program holds afterwards
    std::wstring inForce;      // its name, on the button
  } rows[] = {
      // Tab's release is no key event of the box, so the focus stays for the next press.
      {"Alt+X after a Tab", true, {VK_MENU, 'X'}, {}, L"Alt + X", L"", {MOD_ALT, 'X'}, L"Alt + X"},
      {"Ctrl alone", false, {VK_CONTROL}, {}, L"无", L"", {MOD_ALT, 'X'}, L"Alt + X"},
      {"keypad minus, main-row minus taken", false, {VK_SUBTRACT}, Combination{0, VK_OEM_MINUS}, L"-",
       L"热键已被占用: -", {MOD_ALT, 'X'}, L"Alt + X"},
      {"Backspace", false, {VK_BACK}, {}, L"：", L"", {0, VK_BACK}, L"："},
      {"keypad 7", false, {VK_NUMPAD7}, {}, L"7", L"", {0, '7'}, L"7"},
      {"Ctrl+Shift+F5", false, {VK_CONTROL, VK_SHIFT, VK_F5}, {}, L"Shift + ctrl + F5", L"",
       {MOD_CONTROL | MOD_SHIFT, VK_F5}, L"Shift + ctrl + F5"},
  };
  Combination inForce{0, VK_OEM_3};
  // Rows build on each other: the switch hotkey each row expects is the one the row before left in
  // force.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.press);
    if (row.tabIntoBox) {
      ASSERT_TRUE(FocusControlOfOtherProcess(main, tovrin.control(滑块条1)));
      // Tab moves the focus from the slider into the box.
      PressKeys({VK_TAB});
    } else {
      ASSERT_TRUE(FocusControlOfOtherProcess(main, box));
    }
    std::optional<HeldHotkey> taken;
    // The hold lasts only for this row and is released at 602, before the registration probes.
    if (row.takenByOther) {
      ASSERT_TRUE(taken.emplace(row.takenByOther->flags, row.takenByOther->key).held());
    }

    PressKeys(row.keys);
    const std::wstring caption = L"切换/隐藏对应窗口(" + row.inForce + L")";
    // The focus moving to the button signals that the release has been handled, so the box and
    // status checks that follow read settled text.
    EXPECT_TRUE(PumpUntil([&] { return ControlText(button) == caption && FocusOfThreadOf(main) == button; }))
        << "the release captions the button with the hotkey in force and gives it the focus";
    EXPECT_EQ(ControlText(box), row.boxText);
    EXPECT_EQ(ControlText(tovrin.control(标签10)), row.status);
    taken.reset();
    // When a refused or unnamed press leaves the combination unchanged, there is nothing released
    // to check.
    if (inForce != row.switchHotkey) {
      EXPECT_FALSE(TakenElsewhere(inForce.flags, inForce.key)) << "the switch hotkey before is released";
    }
    EXPECT_TRUE(TakenElsewhere(row.switchHotkey.flags, row.switchHotkey.key));
    inForce = row.switchHotkey;
  }
  // The last accepted combination, pressed for real, has to run the switch.
  ExpectSwitch([] { PressKeys({VK_CONTROL, VK_SHIFT, VK_F5}); });
}

TEST_F(TovrinHotkeysTest, ACombinationHeldElsewhereLeavesTheSwitchHotkeyInForceWorking) {
  HWND main = tovrin.mainWindow(), box = tovrin.control(热键框), button = tovrin.control(按钮1);
  // The main-row 7 is held here; the keypad 7 reaches the box, which takes it for its twin.
  HeldHotkey taken(0, '7');
  ASSERT_TRUE(taken.held());
  ASSERT_TRUE(FocusControlOfOtherProcess(main, box));
  PressKeys({VK_NUMPAD7});
  EXPECT_TRUE(PumpUntil([&] { return FocusOfThreadOf(main) == button; }));
  EXPECT_EQ(ControlText(box), L"7");
  EXPECT_EQ(ControlText(tovrin.control(标签10)), L"热键已被占用: 7");
  EXPECT_EQ(ControlText(button), L"切换/隐藏对应窗口(~)") << "named after the grave accent, still in force";
  EXPECT_TRUE(TakenElsewhere(0, VK_OEM_3));
  ExpectSwitch([] { PressKeys({VK_OEM_3}); });
  EXPECT_EQ(ControlText(tovrin.control(标签10)), L"") << "the switch ran and cleared the notice";
}

// Another program holds Ctrl+1 before ours starts.
class TovrinWithCtrlOneTakenTest : public TovrinHotkeysTest {
 protected:
  static HeldHotkey* ctrlOne;
  // Held once for the whole suite, before any fixture starts the program, so every test sees
  // Ctrl+1 refused at start.
  static void SetUpTestSuite() { ctrlOne = new HeldHotkey(MOD_CONTROL, '1'); }
  static void TearDownTestSuite() { delete ctrlOne; }
};
HeldHotkey* TovrinWithCtrlOneTakenTest::ctrlOne = nullptr;

TEST_F(TovrinWithCtrlOneTakenTest, StartsSaysSoAndTheButtonAndSwitchHotkeyStillWork) {
  ASSERT_TRUE(ctrlOne->held());
  // The Ctrl+1 notice stays because the grave accent was accepted.
  EXPECT_EQ(ControlText(tovrin.control(标签10)), L"热键已被占用: Ctrl + 1");
  const struct {
    const char* how;
    std::function<void()> pressSwitch, pressShow;
  } ways[] = {
      {"grave accent and 显示窗口", [] { PressKeys({VK_OEM_3}); },
       [&] { SendMessageW(tovrin.control(显示窗口), BM_CLICK, 0, 0); }},
      {"identifier 33002: the refused Ctrl+1 took 33001", [&] { PostHotkey(33002); },
       [&] { SendMessageW(tovrin.control(显示窗口), BM_CLICK, 0, 0); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    ExpectSwitch(way.pressSwitch);
    ExpectShow(way.pressShow);
  }
}

}  // namespace
