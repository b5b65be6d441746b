// However the running program ends, no window that a switch hid stays hidden: it gives
// them back itself when it can (WM_QUIT from elsewhere, the end of the session, a
// crash), and the next start gives them back when it could not (killed).
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/controls.h"
#include "core/hidden_mark.h"
#include "platform/handle_value.h"
#include "tests/support/hotkey_test_support.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

// Starts a thread in the program at an address where no code is: an access violation
// that nothing in the program handles.
void Crash(const TovrinProcess& tovrin) {
  auto nowhere = reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<uintptr_t>(0x10));
  HANDLE thread = CreateRemoteThread(tovrin.process(), nullptr, 0, nowhere, nullptr, 0, nullptr);
  if (thread) CloseHandle(thread);
}

TEST(GiveBack, WindowASwitchHidComesBackHoweverTheProgramEnds) {
  const struct {
    const char* how;
    std::function<void(TovrinProcess&)> end;
    bool restartNeeded;  // it ended without a chance to give anything back
    bool ends;
  } ways[] = {
      {"killed, then started again", [](TovrinProcess& t) { t.Kill(); }, true, true},
      {"crashed", Crash, false, true},
      {"WM_QUIT from another program", [](TovrinProcess& t) { PostMessageW(t.mainWindow(), WM_QUIT, 0, 0); }, false,
       true},
      {"session ending", [](TovrinProcess& t) { SendMessageW(t.mainWindow(), WM_ENDSESSION, TRUE, 0); }, false, false},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    WindowHost host(L"hidden by a switch");
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    SendMessageW(tovrin->control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);  // the switch only hides window 2
    SetControlText(tovrin->control(编辑框4), std::to_wstring(HandleValue(host.second)));
    SendMessageW(tovrin->control(按钮1), BM_CLICK, 0, 0);
    ASSERT_TRUE(host.Settle());
    ASSERT_FALSE(IsWindowVisible(host.second));
    ASSERT_EQ(MarkOf(host.second), tovrin->processId());

    way.end(*tovrin);
    if (way.ends) {
      EXPECT_NE(tovrin->WaitForExit(), STILL_ACTIVE);
    }
    std::unique_ptr<TovrinProcess> next;
    if (way.restartNeeded) {
      ASSERT_FALSE(IsWindowVisible(host.second)) << "nothing ran to give it back";
      next = std::make_unique<TovrinProcess>();
      ASSERT_TRUE(next->mainWindow());
    }
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.second) != FALSE; }));
    EXPECT_EQ(MarkOf(host.second), 0u);
    EXPECT_NE(GetForegroundWindow(), host.second) << "given back without being activated";
  }
}

TEST(GiveBack, SecondStartLeavesTheWindowsOfTheRunningOneAlone) {
  WindowHost host(L"hidden by the first");
  TovrinProcess tovrin;
  ASSERT_TRUE(tovrin.mainWindow());
  SendMessageW(tovrin.control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);
  SetControlText(tovrin.control(编辑框4), std::to_wstring(HandleValue(host.second)));
  SendMessageW(tovrin.control(按钮1), BM_CLICK, 0, 0);
  ASSERT_TRUE(host.Settle());
  ASSERT_FALSE(IsWindowVisible(host.second));

  EXPECT_EQ(RunSecondInstance(), 0u);
  ASSERT_TRUE(host.Settle());
  EXPECT_FALSE(IsWindowVisible(host.second));
  EXPECT_EQ(MarkOf(host.second), tovrin.processId());
}

}  // namespace
