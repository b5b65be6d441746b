/*
 * Tests of the hotkey service: `RegisterHotkey` takes the form's window, a feedback control's
 * handle, a modifier mask and a key, and returns an identifier, 0 when refused. The fixture builds
 * a form with two labels whose feedback handlers write each press down as a `Report`. `Register`
 * keeps the identifiers it gets so that `TearDown` can release them. The tests cover how
 * identifiers are given out, the flags passed to the system, the scoped fake of the system's call,
 * and which control a press is reported to.
 */
#include "platform/hotkey_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/controls.h"
#include "platform/form.h"
#include "tests/support/hotkey_test_support.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

// One feedback call: the label it reached, the hotkey identifier and the value; equality lets
// whole lists of reports be compared at once.
struct Report {
  int control;
  int32_t identifier, value;
  bool operator==(const Report& other) const {
    return control == other.control && identifier == other.identifier && value == other.value;
  }
};

// A window with two labels that can report presses, each report written down.
class HotkeyServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    FormSpec spec;
    spec.title = "热键测试";
    spec.outerWidth = 300;
    spec.outerHeight = 200;
    spec.controls = {control::Label(标签1, {8, 38, 56, 24}, "窗口1:"), control::Label(标签10, {8, 70, 200, 24}, "")};
    form = std::make_unique<Form>(spec);
    // The label is captured by value, so each handler's reports name its own label.
    for (int label : {标签1, 标签10})
      form->On(label).feedback = [this, label](int32_t id, int32_t value) { reports.push_back({label, id, value}); };
    form->Create(false);
  }
  void TearDown() override {
    // An identifier a test released already makes this call return false, and it stays on the
    // list.
    for (int32_t id : registered) UnregisterHotkey(form->Window(), id);
  }
  int32_t Register(int feedbackLabel, int32_t modifiers, int32_t key) {
    const int32_t id = RegisterHotkey(form->Window(), form->Handle(feedbackLabel), modifiers, key);
    // A refusal (0) is not kept, as there is nothing to release.
    if (id) registered.push_back(id);
    return id;
  }
  std::unique_ptr<Form> form;
  std::vector<Report> reports;
  std::vector<int32_t> registered;
};

TEST_F(HotkeyServiceTest, IdentifiersCountUpThroughRefusalsAndAreNeverGivenAgain) {
  TovrinProcess tovrin;  // another program holding the grave accent
  ASSERT_TRUE(tovrin.mainWindow());

  const int32_t first = Register(标签1, 3, VK_F9);
  ASSERT_GE(first, 33001);
  EXPECT_EQ(Register(标签1, 0, VK_OEM_3), 0) << "held by another program";
  EXPECT_EQ(Register(标签1, 3, VK_F9), 0) << "held by ourselves";
  EXPECT_TRUE(UnregisterHotkey(form->Window(), first));
  EXPECT_FALSE(UnregisterHotkey(form->Window(), first)) << "released already";
  EXPECT_FALSE(UnregisterHotkey(form->Window(), 0));
  // The refusals of the grave accent and the repeat of F9 took first + 1 and first + 2, so the
  // next registration gets first + 3.
  EXPECT_EQ(Register(标签1, 3, VK_F9), first + 3) << "each refusal took an identifier, the released one is not reused";
}

TEST_F(HotkeyServiceTest, EveryRegistrationAsksTheSystemNotToRepeat) {
  struct Call {
    HWND window;
    int identifier;
    UINT flags, key;
  };
  std::vector<Call> calls;
  ScopedRegisterHotKeyCall watched([&](HWND window, int id, UINT flags, UINT key) {
    calls.push_back({window, id, flags, key});
    return RegisterHotKey(window, id, flags, key);
  });
  // The modifier mask maps bit 1 to Ctrl, bit 2 to Shift and bit 4 to Alt; each mask, 0 included,
  // also carries `MOD_NOREPEAT`.
  const struct {
    int32_t modifiers;
    int32_t key;
    UINT flags;
  } cases[] = {
      {0, VK_F9, MOD_NOREPEAT},
      {1, 'Q', MOD_CONTROL | MOD_NOREPEAT},
      {3, VK_F9, MOD_CONTROL | MOD_SHIFT | MOD_NOREPEAT},
      {4, 'Q', MOD_ALT | MOD_NOREPEAT},
      {6, VK_F9, MOD_SHIFT | MOD_ALT | MOD_NOREPEAT},
      {7, 'Q', MOD_CONTROL | MOD_SHIFT | MOD_ALT | MOD_NOREPEAT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modifiers);
    calls.clear();
    const int32_t id = Register(标签1, c.modifiers, c.key);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].window, form->Window());
    EXPECT_EQ(calls[0].identifier, id);
    EXPECT_EQ(calls[0].flags, c.flags);
    EXPECT_EQ(calls[0].key, static_cast<UINT>(c.key));
  }
}

// A test that stops at a failed ASSERT leaves its scope early; the call it watched must
// not outlive it, or every later registration would go to a fake.
TEST_F(HotkeyServiceTest, RegistrationCallComesBackWhenItsGuardGoes) {
  int refused = 0;
  // The lambda stands in for a test body, so that its return leaves the fake's scope early, as a
  // failed ASSERT would.
  [&] {
    ScopedRegisterHotKeyCall refusing([&](HWND, int, UINT, UINT) {
      ++refused;
      return FALSE;
    });
    // The fake refuses, so `Register` gets 0 and the fake is called once.
    ASSERT_EQ(Register(标签1, 3, VK_F9), 0);
    return;  // as a failed ASSERT returns
  }();
  EXPECT_NE(Register(标签1, 3, VK_F9), 0) << "the system's call is back";
  EXPECT_EQ(refused, 1);
}

TEST_F(HotkeyServiceTest, PressIsReportedOnceToTheControlNamedLastWithItsIdentifier) {
  const int32_t id = Register(标签1, 3, VK_F9);
  ASSERT_NE(id, 0);
  PressKeys({VK_CONTROL, VK_SHIFT, VK_F9});
  EXPECT_TRUE(PumpUntil([&] { return !reports.empty(); }));
  EXPECT_EQ(reports, (std::vector<Report>{{标签1, id, 0}}));

  reports.clear();
  const int32_t later = Register(标签10, 0, VK_F10);
  ASSERT_NE(later, 0);
  PressKeys({VK_CONTROL, VK_SHIFT, VK_F9});
  EXPECT_TRUE(PumpUntil([&] { return !reports.empty(); }));
  // The press still carries the F9 hotkey's identifier, but it reaches 标签10, the control given by
  // the latest registration.
  EXPECT_EQ(reports, (std::vector<Report>{{标签10, id, 0}})) << "every press goes to the latest feedback control";
}

}  // namespace
