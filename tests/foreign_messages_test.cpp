// Messages that other programs send the running program, as any of them can: none ends
// it but its own request, none binds, unbinds or runs anything of its window, and none
// makes it grow, whatever ids they name or however often they come.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/controls.h"
#include "platform/diagnostics.h"
#include "platform/tray_icon.h"
#include "tests/support/picker_test_support.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

// Returns once the program has handled every message posted to it before: they are
// handled in order, and a slider of the same thread tells when it got this far.
void WaitUntilHandled(const TovrinProcess& tovrin) {
  static int32_t position = 1;
  position = position % 300 + 1;
  HWND slider = tovrin.control(滑块条1);
  PostMessageW(slider, TBM_SETPOS, TRUE, position);
  PumpUntil([&] { return SendMessageW(slider, TBM_GETPOS, 0, 0) == position; }, 20000);
}

// Posts count messages in batches small enough for any message queue.
void PostMany(const TovrinProcess& tovrin, int count, const std::function<void(int)>& post) {
  for (int i = 0; i < count; ++i) {
    post(i);
    if (i % 1000 == 999) WaitUntilHandled(tovrin);
  }
  WaitUntilHandled(tovrin);
}

TEST(ForeignMessages, NoneButItsOwnDestroyRequestEndsIt) {
  TovrinProcess tovrin;
  HWND main = tovrin.mainWindow();
  ASSERT_TRUE(main);
  const UINT destroyRequest = RegisterWindowMessageW(L"Forms.DestroyRequest");
  PostMessageW(main, WM_APP + 1, 0, 0);  // the private number that once meant "destroy"
  for (WPARAM guess : {WPARAM{0}, WPARAM{1}, WPARAM{0x12345678}}) PostMessageW(main, destroyRequest, guess, 0);
  WaitUntilHandled(tovrin);
  EXPECT_TRUE(tovrin.Running());
  EXPECT_TRUE(IsWindow(main));

  // A DPI change that no display made, with a rectangle that is not there.
  PostMessageW(main, WM_DPICHANGED, MAKEWPARAM(0, 0), 0x10);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(main, WM_DPICHANGED, MAKEWPARAM(9600, 9600), 0x10, SMTO_ABORTIFHUNG, 5000, &result);
  WaitUntilHandled(tovrin);
  EXPECT_TRUE(tovrin.Running());
  RECT r{};
  GetWindowRect(main, &r);
  EXPECT_EQ(r.right - r.left, 561) << "laid out as before";

  ASSERT_TRUE(ChooseFromTrayMenu(main, kTrayMenuQuit));  // its own request still works
  EXPECT_EQ(tovrin.WaitForExit(), 0u);
}

// Messages that only the system may send, or only the program's own parts: creation,
// destruction, the menu's choices, a picker's poll while no drag runs. Each comes from
// here; afterwards the program runs and answers, is as it was, and its window still
// works as its own: closed to the tray, brought back by a click on the icon, and ended
// from its menu.
TEST(ForeignMessages, NoneCreatesDestroysChoosesFromTheMenuOrPollsForTheProgram) {
  WindowHost host(L"under the pointer");
  const struct {
    const char* name;
    void (*deliver)(const TovrinProcess& tovrin);
  } messages[] = {
      {"WM_NCCREATE with a pointer of its own", [](const TovrinProcess& tovrin) {
         // Memory of the program's own, zeroed, that its window could take for a form.
         constexpr size_t kSize = 4096;
         void* page = VirtualAllocEx(tovrin.process(), nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
         ASSERT_TRUE(page);
         CREATESTRUCTW create{};
         create.lpCreateParams = page;
         create.lpszName = L"stranger";
         create.lpszClass = L"TovrinForm";
         DWORD_PTR result = 0;
         SendMessageTimeoutW(tovrin.mainWindow(), WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create), SMTO_ABORTIFHUNG,
                             5000, &result);
         std::vector<unsigned char> bytes(kSize, 0xFF);
         SIZE_T read = 0;
         ASSERT_TRUE(ReadProcessMemory(tovrin.process(), page, bytes.data(), kSize, &read));
         EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), static_cast<long>(kSize)) << "nothing written through it";
       }},
      {"WM_DESTROY posted", [](const TovrinProcess& t) { PostMessageW(t.mainWindow(), WM_DESTROY, 0, 0); }},
      {"WM_NCDESTROY posted", [](const TovrinProcess& t) { PostMessageW(t.mainWindow(), WM_NCDESTROY, 0, 0); }},
      {"WM_COMMAND of the menu's quit",
       [](const TovrinProcess& t) { PostMessageW(t.mainWindow(), WM_COMMAND, 退出程序, 0); }},
      {"WM_COMMAND of the menu's hide",
       [](const TovrinProcess& t) { PostMessageW(t.mainWindow(), WM_COMMAND, 隐藏主窗口, 0); }},
      {"WM_TIMER of picker 1 with no drag", [](const TovrinProcess& t) { PostMessageW(t.mainWindow(), WM_TIMER, 时钟1, 0); }},
      {"WM_TIMER of picker 2 with no drag", [](const TovrinProcess& t) { PostMessageW(t.mainWindow(), WM_TIMER, 时钟2, 0); }},
  };
  for (const auto& message : messages) {
    SCOPED_TRACE(message.name);
    TovrinProcess tovrin;
    HWND main = tovrin.mainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(MovePointerTo(CentreOf(host.main)));  // what a poll would designate

    message.deliver(tovrin);
    WaitUntilHandled(tovrin);
    EXPECT_TRUE(tovrin.Running());
    if (!tovrin.Running()) continue;
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result)) << "it answers";
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(TrayIconExists(main));
    for (int slot : {编辑框1, 编辑框2, 编辑框3, 编辑框4})
      EXPECT_EQ(ControlText(tovrin.control(slot)), L"") << "nothing polled into control " << slot;

    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(main); })) << "closed to the tray";
    PostMessageW(main, kTrayCallbackMessage, kTrayIconId, WM_LBUTTONUP);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(main) != FALSE; })) << "back from the tray";
    EXPECT_TRUE(ChooseFromTrayMenu(main, kTrayMenuQuit));
    EXPECT_EQ(tovrin.WaitForExit(), 0u) << "ended from its menu";
    EXPECT_FALSE(TrayIconExists(main));
  }
}

TEST(ForeignMessages, IdsThatNameNoControlLeaveNoTrace) {
  constexpr int kMessages = 30000;
  constexpr double kGrowthMiB = 2;  // an entry of a table per message would be about 10 MiB
  TovrinProcess tovrin;
  HWND main = tovrin.mainWindow();
  ASSERT_TRUE(main);
  const struct {
    const char* name;
    std::function<void(int)> post;
  } kinds[] = {
      {"WM_TIMER", [main](int i) { PostMessageW(main, WM_TIMER, 5000 + i, 0); }},
      {"WM_COMMAND", [main](int i) { PostMessageW(main, WM_COMMAND, MAKEWPARAM(5000 + i, BN_CLICKED), 0x10000 + i); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    PostMany(tovrin, 1000, kind.post);  // whatever the first ones allocate once
    const double before = PrivateMiB(tovrin.process());
    ASSERT_GT(before, 0);
    PostMany(tovrin, kMessages, kind.post);
    EXPECT_LT(PrivateMiB(tovrin.process()) - before, kGrowthMiB);
    EXPECT_TRUE(tovrin.Running());
  }
}

TEST(ForeignMessages, ResourceCountRequestsStayCheapHoweverOftenTheyCome) {
  TovrinProcess tovrin;
  HWND main = tovrin.mainWindow();
  ASSERT_TRUE(main);
  const UINT request = RegisterWindowMessageW(kResourceCountsMessageName);
  auto ask = [&](WPARAM kind) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(main, request, kind, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    return static_cast<long>(static_cast<LRESULT>(answer));
  };
  for (int i = 0; i < 30; ++i) ask(i % 3);
  const double before = PrivateMiB(tovrin.process());
  for (int i = 0; i < 1500; ++i) {
    const WPARAM kind = static_cast<WPARAM>(i % 5) - 1;  // -1, then the three kinds, then 3
    const long answer = ask(kind);
    if (kind <= 2 ? answer <= 0 : answer != -1) {
      ADD_FAILURE() << "kind " << static_cast<long>(kind) << " answered " << answer;
      break;
    }
  }
  EXPECT_LT(PrivateMiB(tovrin.process()) - before, 2.0);
}

}  // namespace
