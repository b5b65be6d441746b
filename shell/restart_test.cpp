// Started again by Windows after a crash, a hang or an update: the registration, and the
// command line it registers starting the program in the tray. Wine accepts the
// registration and ignores it, so the call is seen through its seam.
#include "shell/restart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/controls.h"
#include "platform/handle_value.h"
#include "platform/tray_icon.h"
#include "tests/support/hotkey_test_support.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

TEST(Restart, OnlyTheTraySwitchAsAWordOfItsOwnStartsInTheTray) {
  const struct {
    const wchar_t* commandLine;
    bool inTray;
  } cases[] = {
      {nullptr, false},        {L"", false},           {L"/tray", true},         {L"/TRAY", true},
      {L"  /Tray  ", true},    {L"/other /tray", true}, {L"/tray\t/other", true}, {L"/trays", false},
      {L"x/tray", false},      {L"tray", false},        {L"\"/tray x\"", false},  {L"/tra", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StartsInTray(c.commandLine), c.inTray) << (c.commandLine ? c.commandLine : L"(none)");
}

// The program asks to be started again after a crash, a hang, an update and a restart of
// the system, none of them left out, and the command line it gives starts it in the
// tray: its window hidden, its tray icon there, its hotkeys held. A click on the icon
// brings the window up.
TEST(Restart, RegistersACommandLineThatStartsItInTheTrayWithItsHotkeys) {
  struct Call {
    std::wstring commandLine;
    DWORD flags;
  };
  std::vector<Call> calls;
  RestartRegistration real = SetRestartRegistration([&](const wchar_t* commandLine, DWORD flags) {
    calls.push_back({commandLine ? commandLine : L"", flags});
    return S_OK;
  });
  RegisterForRestart();
  SetRestartRegistration(std::move(real));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].commandLine, L"/tray");
  EXPECT_EQ(calls[0].flags & (RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_PATCH | RESTART_NO_REBOOT), 0u)
      << "some case of starting again left out: 0x" << std::hex << calls[0].flags;

  WindowHost host(L"started in the tray");
  TovrinProcess tovrin(calls[0].commandLine, false);
  HWND main = tovrin.mainWindow();
  ASSERT_TRUE(main) << "no main window";
  EXPECT_TRUE(TrayIconExists(main));
  PumpFor(300);
  EXPECT_FALSE(IsWindowVisible(main)) << "the window showed";

  // Ctrl+1 shows window 2 again, as while the window is up.
  SetControlText(tovrin.control(编辑框4), std::to_wstring(HandleValue(host.second)));
  ASSERT_TRUE(host.ShowByItsProgram(host.second, WindowHost::Show::kHide, false));
  ASSERT_FALSE(IsWindowVisible(host.second));
  PressKeys({VK_CONTROL, '1'});
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.second) != FALSE; })) << "Ctrl+1 not taken";
  EXPECT_FALSE(IsWindowVisible(main)) << "the hotkey brought the window up";

  PostMessageW(main, kTrayCallbackMessage, kTrayIconId, WM_LBUTTONUP);
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(main) != FALSE; })) << "the tray icon does not bring it up";
}

}  // namespace
