/*
 * Checks the hotkey module inside a test main window while other combinations are held from
 * outside through HeldHotkey, judging by the identifiers, the status line 标签10 and which
 * combinations the system reports as taken. Start-up runs once for each set of held defaults.
 * Replacement runs one ordered list of steps twice, once with Ctrl+1 free and once with it held
 * elsewhere, and each step starts from the hotkey the step before left in force. Dispatch is
 * checked against a window of this thread placed in window 2's slot.
 */
#include "hotkeys/hotkeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/controls.h"
#include "hotkeys/key_names.h"
#include "platform/handle_value.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tests/main_window_fixture.h"
#include "tests/support/hotkey_test_support.h"
#include "tests/test_support.h"

namespace {

// System registration flags (MOD_*) and a virtual key, the form that HeldHotkey and TakenElsewhere
// take; they are distinct from the key-event modifier value that the module is given.
struct Combination {
  UINT flags, key;
};

// Deleter for Unique, so the test window is destroyed at the end of the test even when an
// assertion stops it early.
void DestroyTestWindow(HWND window) { DestroyWindow(window); }
using UniqueWindow = Unique<HWND, DestroyTestWindow>;

TEST(DefaultHotkeys, ARefusedDefaultIsZeroAndTheStatusLineNamesIt) {
  const struct {
    const char* held;
    bool ctrlOneHeld, graveHeld;
    std::string status;
  } cases[] = {
      {"nothing", false, false, ""},
      {"Ctrl+1", true, false, "热键已被占用: Ctrl + 1"},
      {"grave accent", false, true, "热键已被占用: ~"},
      {"both", true, true, "热键已被占用: ~"},  // the one the capture box can move
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    std::optional<HeldHotkey> ctrlOne, grave;
    if (c.ctrlOneHeld) {
      // The outside hold is made before MainWindowFixture starts, so the module's own start-up
      // registration is the one that gets refused.
      ASSERT_TRUE(ctrlOne.emplace(MOD_CONTROL, '1').held());
    }
    if (c.graveHeld) {
      ASSERT_TRUE(grave.emplace(0, VK_OEM_3).held());
    }

    MainWindowFixture main;
    EXPECT_EQ(showHotkeyId == 0, c.ctrlOneHeld);
    EXPECT_EQ(switchHotkeyId == 0, c.graveHeld);
    if (showHotkeyId && switchHotkeyId) {
      // Consecutive identifiers are expected only when Ctrl+1 was registered first.
      EXPECT_EQ(switchHotkeyId, showHotkeyId + 1) << "Ctrl+1 first";
    }
    EXPECT_EQ(main.form->Text(标签10), c.status);
  }
}

TEST(ReplaceSwitchHotkey, TakesTheNewOneFirstAndLetsTheOldOneGoOnlyThen) {
  HeldHotkey ctrlAltF7(MOD_CONTROL | MOD_ALT, VK_F7);
  ASSERT_TRUE(ctrlAltF7.held());
  enum class Outcome { Accepted, Refused, Unchanged };
  const struct {
    const char* step;
    std::optional<bool> onlyWithCtrlOneHeld;
    const char* statusBefore;  // nullptr: whatever the status line shows
    int32_t modifiers;
    Combination combination;
    Outcome outcome;
    std::string status;
  } steps[] = {
      {"held by another program", {}, nullptr, 5, {MOD_CONTROL | MOD_ALT, VK_F7}, Outcome::Refused,
       "热键已被占用: Ctrl + Alt + F7"},
      {"Ctrl+1", {}, nullptr, 1, {MOD_CONTROL, '1'}, Outcome::Refused, "热键已被占用: Ctrl + 1"},
      {"accepted after a refusal", false, nullptr, 0, {0, VK_F8}, Outcome::Accepted, ""},
      {"accepted, Ctrl+1 still taken", true, nullptr, 0, {0, VK_F8}, Outcome::Accepted, "热键已被占用: Ctrl + 1"},
      {"the one in force again", {}, "请指定一个要切换的窗口", 0, {0, VK_F8}, Outcome::Unchanged,
       "请指定一个要切换的窗口"},
      {"accepted after a switch wrote", {}, "请指定一个要切换的窗口", 2, {MOD_SHIFT, VK_F9}, Outcome::Accepted,
       "请指定一个要切换的窗口"},
  };
  for (bool ctrlOneHeld : {false, true}) {
    std::optional<HeldHotkey> ctrlOne;
    if (ctrlOneHeld) {
      ASSERT_TRUE(ctrlOne.emplace(MOD_CONTROL, '1').held());
    }
    MainWindowFixture main;
    Combination inForce{0, VK_OEM_3};
    std::string inForceName = "~";
    for (const auto& step : steps) {
      // Steps that have a value run only in the matching pass; steps without one run in both.
      if (step.onlyWithCtrlOneHeld && *step.onlyWithCtrlOneHeld != ctrlOneHeld) continue;
      SCOPED_TRACE(std::string(step.step) + (ctrlOneHeld ? ", Ctrl+1 held elsewhere" : ""));
      if (step.statusBefore) main.form->SetText(标签10, step.statusBefore);
      const int32_t before = switchHotkeyId;
      // Every step needs a switch hotkey in force, and the grave accent is never held from outside
      // here.
      ASSERT_NE(before, 0);
      ReplaceSwitchHotkey(*main.form, step.modifiers, static_cast<int32_t>(step.combination.key));
      EXPECT_EQ(main.form->Text(标签10), step.status);
      if (step.outcome == Outcome::Accepted) {
        EXPECT_NE(switchHotkeyId, 0);
        EXPECT_NE(switchHotkeyId, before);
        // Probed from outside: the replaced combination has to be free again, and the new one has
        // to be taken.
        EXPECT_FALSE(TakenElsewhere(inForce.flags, inForce.key)) << "the old one is let go";
        EXPECT_TRUE(TakenElsewhere(step.combination.flags, step.combination.key));
        inForce = step.combination;
        inForceName = HotkeyName(step.modifiers, static_cast<int32_t>(step.combination.key));
        EXPECT_EQ(SwitchHotkeyName(), inForceName);
      } else {
        EXPECT_EQ(switchHotkeyId, before) << "the one in force stays";
        EXPECT_TRUE(TakenElsewhere(inForce.flags, inForce.key)) << "and stays registered";
        EXPECT_EQ(SwitchHotkeyName(), inForceName);
      }
    }
  }
}

TEST(DispatchHotkey, RunsTheActionOfItsHotkeyAndNothingForAnyOtherIdentifier) {
  MainWindowFixture main;
  Form& form = *main.form;
  // Window 2 belongs to this thread, so showing and hiding it take effect at once; with
  // no window 1 a switch ends by saying so on the status line.
  UniqueWindow ownWindow{CreateWindowW(L"STATIC", L"window two", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                       nullptr, nullptr, nullptr)};
  HWND windowTwo = ownWindow.get();
  // Window 2's slot holds the handle as decimal text, as the picker would write it.
  form.SetText(编辑框4, IntToText(HandleValue(windowTwo)));
  const int32_t released = switchHotkeyId;
  // The move to F8 gives a released identifier that the module must no longer act on.
  ReplaceSwitchHotkey(form, 0, VK_F8);
  ASSERT_NE(switchHotkeyId, 0);
  ASSERT_NE(switchHotkeyId, released);

  const struct {
    const char* identifier;
    int32_t value;
    bool twoShownBefore, twoShownAfter;
    std::string status;
  } cases[] = {
      {"switch", switchHotkeyId, true, false, "请指定一个要切换的窗口"},
      {"show", showHotkeyId, false, true, "unchanged"},
      {"released switch hotkey", released, false, false, "unchanged"},
      {"never given", showHotkeyId + 1000, false, false, "unchanged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    // SW_SHOWNA shows the window without activating it, so the main window keeps the focus.
    ShowWindow(windowTwo, c.twoShownBefore ? SW_SHOWNA : SW_HIDE);
    form.SetText(标签10, "unchanged");
    DispatchHotkey(form, c.value, 0);
    EXPECT_EQ(IsWindowVisible(windowTwo) != FALSE, c.twoShownAfter);
    EXPECT_EQ(form.Text(标签10), c.status);
  }

  // A switch hotkey refused at start leaves its global 0, which still names no hotkey.
  switchHotkeyId = 0;
  ShowWindow(windowTwo, SW_SHOWNA);
  form.SetText(标签10, "unchanged");
  // The global is 0 here, so only the early return keeps identifier 0 from being taken for the
  // switch hotkey.
  DispatchHotkey(form, 0, 0);
  EXPECT_TRUE(IsWindowVisible(windowTwo));
  EXPECT_EQ(form.Text(标签10), "unchanged");
}

}  // namespace
