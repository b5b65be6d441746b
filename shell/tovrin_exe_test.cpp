// The program as a user starts it, checked from another process.
#include <aclapi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/controls.h"
#include "platform/form.h"
#include "platform/gbk.h"
#include "tests/support/hotkey_test_support.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"
#include "tovrin_version.h"

namespace {

TEST(TovrinExe, StartsCentredWithItsFixedSizeAndTrayIcon) {
  TovrinProcess tovrin;
  ASSERT_TRUE(tovrin.mainWindow());
  RECT r;
  GetWindowRect(tovrin.mainWindow(), &r);
  EXPECT_EQ(r.right - r.left, 561);
  EXPECT_EQ(r.bottom - r.top, 341);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 561) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 341) / 2);
  const LONG_PTR style = GetWindowLongPtrW(tovrin.mainWindow(), GWL_STYLE);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_TRUE(TrayIconExists(tovrin.mainWindow()));
  EXPECT_TRUE(SendMessageW(tovrin.control(选择框1), BM_GETCHECK, 0, 0) == BST_CHECKED);
  EXPECT_EQ(GetWindowTextLengthW(tovrin.control(编辑框1)), 0);
}

TEST(TovrinExe, ClosingHidesToTheTrayAndATrayClickBringsItBack) {
  TovrinProcess tovrin;
  HWND main = tovrin.mainWindow();
  const struct {
    const char* how;
    UINT message;
    WPARAM wParam;
  } closes[] = {{"close request", WM_CLOSE, 0}, {"Esc", WM_KEYDOWN, VK_ESCAPE}};
  for (const auto& close : closes) {
    PostMessageW(main, close.message, close.wParam, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(main); })) << close.how;
    EXPECT_TRUE(tovrin.Running()) << close.how;
    EXPECT_TRUE(TrayIconExists(main)) << close.how;
    PostMessageW(main, kTrayCallbackMessage, kTrayIconId, WM_LBUTTONUP);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(main) != FALSE; })) << close.how;
  }
}

TEST(TovrinExe, QuitFromTheTrayMenuEndsWithExitCodeZeroAndNoIcon) {
  TovrinProcess tovrin;
  HWND main = tovrin.mainWindow();
  ASSERT_TRUE(ChooseFromTrayMenu(main, kTrayMenuQuit));
  EXPECT_EQ(tovrin.WaitForExit(), 0u);
  EXPECT_FALSE(TrayIconExists(main));
}

TEST(TovrinExe, SecondStartBringsUpTheFirstAndEnds) {
  TovrinProcess tovrin;
  HWND main = tovrin.mainWindow();
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(main); }));
  EXPECT_EQ(RunSecondInstance(), 0u);
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(main) != FALSE; }));
  EXPECT_TRUE(tovrin.Running());
}

TEST(TovrinExe, SecondStartThatMayNotOpenTheFirstOnesMutexHandsOverToo) {
  TovrinProcess tovrin;
  HWND main = tovrin.mainWindow();
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(main); }));
  // An empty access list lets no one open the mutex, as a first copy that runs elevated
  // denies it to one that does not.
  UniqueHandle mutex{OpenMutexW(WRITE_DAC, FALSE, L"Local\\Tovrin.MainWindow")};
  ASSERT_TRUE(mutex);
  ACL empty{};
  ASSERT_TRUE(InitializeAcl(&empty, sizeof empty, ACL_REVISION));
  ASSERT_EQ(SetSecurityInfo(mutex.get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &empty, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  {
    UniqueHandle again{CreateMutexW(nullptr, FALSE, L"Local\\Tovrin.MainWindow")};
    const DWORD error = GetLastError();
    ASSERT_FALSE(again);
    ASSERT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }

  EXPECT_EQ(RunSecondInstance(), 0u);
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(main) != FALSE; }));
  EXPECT_TRUE(tovrin.Running());
}

TEST(TovrinExe, KeyboardFocusIsOnAControlFromTheStartAndComesBackWithTheWindow) {
  TovrinProcess tovrin;
  HWND main = tovrin.mainWindow();
  ASSERT_TRUE(main);
  SetForegroundWindow(main);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == main; }));
  HWND first = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return IsChild(main, first = FocusOfThreadOf(main)) != FALSE; })) << "not the window";

  // Shift+Tab goes back from the first tab stop to the last, Tab forward again.
  PressKeys({VK_SHIFT, VK_TAB});
  HWND last = nullptr;
  EXPECT_TRUE(PumpUntil([&] {
    last = FocusOfThreadOf(main);
    return last != first && IsChild(main, last);
  }));
  PressKeys({VK_TAB});
  EXPECT_TRUE(PumpUntil([&] { return FocusOfThreadOf(main) == first; }));
  PressKeys({VK_SHIFT, VK_TAB});
  ASSERT_TRUE(PumpUntil([&] { return FocusOfThreadOf(main) == last; }));

  // To the tray and back: the control that had the focus has it again.
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(main); }));
  PostMessageW(main, kTrayCallbackMessage, kTrayIconId, WM_LBUTTONUP);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(main) != FALSE; }));
  EXPECT_TRUE(PumpUntil([&] { return FocusOfThreadOf(main) == last; }));
}

struct WindowSearch {
  DWORD processId;
  HWND but;
  std::vector<HWND> found;
};

// A callback of its own: a lambda may not be a WNDENUMPROC on 32-bit Windows.
BOOL CALLBACK AddWindowOfProcess(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<WindowSearch*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId && window != search->but) search->found.push_back(window);
  return TRUE;
}

// The top-level windows of a process other than the one given, visible or not.
std::vector<HWND> WindowsOfProcessBut(DWORD processId, HWND but) {
  WindowSearch search{processId, but, {}};
  EnumWindows(AddWindowOfProcess, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A fault on a thread of the program's own, which nothing in it handles: it gives its
// windows back and ends at once, with no box of its own or of its run time that waits
// for a click while the dead program keeps its hotkeys, its tray icon and the window a
// new start would hand over to.
TEST(TovrinExe, ACrashOnAnotherThreadEndsTheProcessWithNoWindowOfItsOwnLeft) {
  TovrinProcess tovrin;
  HWND main = tovrin.mainWindow();
  ASSERT_TRUE(main);
  const std::vector<HWND> before = WindowsOfProcessBut(tovrin.processId(), main);
  auto nowhere = reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<uintptr_t>(0x10));
  UniqueHandle thread{CreateRemoteThread(tovrin.process(), nullptr, 0, nowhere, nullptr, 0, nullptr)};
  ASSERT_TRUE(thread);
  // Any window that comes up while it dies is a box that would wait on Windows; a
  // debugger brought in to look at it (Wine's, that prints where it crashed) is the
  // system's handling that Windows shows in a box of its own.
  std::vector<HWND> appeared;
  bool debugged = false;
  PumpUntil([&] {
    BOOL present = FALSE;
    if (CheckRemoteDebuggerPresent(tovrin.process(), &present) && present) debugged = true;
    for (HWND window : WindowsOfProcessBut(tovrin.processId(), main))
      if (IsWindowVisible(window) && std::find(before.begin(), before.end(), window) == before.end() &&
          std::find(appeared.begin(), appeared.end(), window) == appeared.end())
        appeared.push_back(window);
    return !tovrin.Running();
  }, 10000);
  const DWORD code = tovrin.WaitForExit(0);
  EXPECT_NE(code, STILL_ACTIVE) << "still running after the crash";
  EXPECT_NE(code, 0u) << "a crash ended as a clean exit";
  EXPECT_FALSE(debugged) << "the crash was handed to a debugger";
  EXPECT_TRUE(appeared.empty()) << appeared.size() << " windows came up as it died";
  EXPECT_FALSE(IsWindow(main));
  EXPECT_TRUE(WindowsOfProcessBut(tovrin.processId(), nullptr).empty()) << "windows of the dead process left";
  EXPECT_FALSE(TrayIconExists(main));
}

TEST(TovrinExe, FilePropertiesNameTheProgramItsVersionAndItsAuthors) {
  const std::wstring path = TestProgramFolder() + L"tovrin.exe";
  DWORD unused = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &unused);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> data(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
  auto text = [&](const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    return VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) && value
               ? std::wstring(value)
               : std::wstring();
  };
  const std::wstring version = Widen(TOVRIN_VERSION_TEXT).str();
  EXPECT_EQ(text(L"ProductName"), L"Tovrin");
  EXPECT_EQ(text(L"OriginalFilename"), L"tovrin.exe");
  EXPECT_EQ(text(L"FileVersion"), version);
  EXPECT_EQ(text(L"ProductVersion"), version);
  EXPECT_NE(text(L"LegalCopyright").find(L"the Tovrin authors"), std::wstring::npos);
  EXPECT_FALSE(text(L"FileDescription").empty());

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  const int numbers[] = {TOVRIN_VERSION_NUMBERS};
  EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(numbers[0] << 16 | numbers[1]));
  EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(numbers[2] << 16 | numbers[3]));
}

}  // namespace
