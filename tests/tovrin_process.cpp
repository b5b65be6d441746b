/*
 * Starts the real tovrin.exe from the test program's folder and watches it from outside.
 * StartTovrin creates the process, suspended when a hook must see its id first. Start then waits
 * for the program to go idle and pumps while searching the top-level windows. It stops when a
 * window of that process with the main window's title is visible, or has its tray icon.
 * ChooseFromTrayMenu works the tray menu only through posted messages.
 */
#include "tests/tovrin_process.h"

#include <shellapi.h>

#include <string>

#include "platform/form.h"
#include "platform/gbk.h"
#include "shell/main_window.h"
#include "tests/test_support.h"

namespace {

// On failure the returned handle is empty and processId is left unchanged.
UniqueHandle StartTovrin(DWORD* processId, const std::function<void(DWORD)>& beforeItRuns = nullptr,
                         const std::wstring& arguments = L"") {
  std::wstring commandLine = L"\"" + TestProgramFolder() + L"tovrin.exe\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Suspended only when there is a hook, so the hook gets the id before any of the program's code
  // runs.
  const DWORD flags = beforeItRuns ? CREATE_SUSPENDED : 0;
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &process))
    return UniqueHandle{};
  if (beforeItRuns) {
    beforeItRuns(process.dwProcessId);
    ResumeThread(process.hThread);
  }
  CloseHandle(process.hThread);
  if (processId) *processId = process.dwProcessId;
  return UniqueHandle{process.hProcess};
}

struct Search {
  DWORD processId;
  HWND found;
};

// Returning FALSE ends EnumWindows at the first match; titles longer than 64 characters are
// compared cut.
BOOL CALLBACK FindMainWindow(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  if (processId == search->processId && Widen(kMainWindowTitle).c_str() == std::wstring(title)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

TovrinProcess::TovrinProcess() { Start(L"", nullptr, true); }

TovrinProcess::TovrinProcess(const std::function<void(DWORD processId)>& beforeItRuns) { Start(L"", beforeItRuns, true); }

TovrinProcess::TovrinProcess(const std::wstring& arguments, bool shown) { Start(arguments, nullptr, shown); }

void TovrinProcess::Start(const std::wstring& arguments, const std::function<void(DWORD)>& beforeItRuns, bool shown) {
  process_ = StartTovrin(&processId_, beforeItRuns, arguments);
  WaitForInputIdle(process_.get(), 10000);
  // The window may not exist yet after WaitForInputIdle, so the search repeats for up to 10 s;
  // mainWindow_ keeps what the last search found, null if none.
  PumpUntil([this, shown] {
    Search search{processId_, nullptr};
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
    mainWindow_ = search.found;
    return mainWindow_ && (shown ? IsWindowVisible(mainWindow_) != FALSE : TrayIconExists(mainWindow_));
  }, 10000);
}

TovrinProcess::~TovrinProcess() {
  if (Running()) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 5000);
  }
}

DWORD TovrinProcess::WaitForExit(DWORD milliseconds) const {
  WaitForSingleObject(process_.get(), milliseconds);
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

void TovrinProcess::Kill() {
  TerminateProcess(process_.get(), 1);
  WaitForSingleObject(process_.get(), 5000);
}

// A zero wait tells running from ended without blocking; an empty handle reads as not running.
bool TovrinProcess::Running() const { return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

DWORD RunSecondInstance(DWORD milliseconds) {
  UniqueHandle second = StartTovrin(nullptr);
  WaitForSingleObject(second.get(), milliseconds);
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(second.get(), &code);
  // A second instance still running is ended so it cannot outlive the test, while STILL_ACTIVE is
  // returned.
  if (code == STILL_ACTIVE) TerminateProcess(second.get(), 1);
  return code;
}

bool TrayIconExists(HWND mainWindow) {
  // Modifying nothing succeeds only for an icon that is there.
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = mainWindow;
  data.uID = kTrayIconId;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

bool ChooseFromTrayMenu(HWND mainWindow, int item) {
  // Menus are windows of the system class #32768; only a visible one of the main window's thread
  // counts.
  const DWORD thread = GetWindowThreadProcessId(mainWindow, nullptr);
  auto menuOfThread = [thread] {
    for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
         menu = FindWindowExW(nullptr, menu, L"#32768", nullptr))
      if (IsWindowVisible(menu) && GetWindowThreadProcessId(menu, nullptr) == thread) return menu;
    return HWND{};
  };
  // Posted as the icon's callback would be: the icon id as wParam, the mouse message as lParam.
  PostMessageW(mainWindow, kTrayCallbackMessage, kTrayIconId, WM_RBUTTONUP);
  HWND menu = nullptr;
  if (!PumpUntil([&] { return (menu = menuOfThread()) != nullptr; })) return false;
  // The menu's own loop reads the keys from its thread's queue.
  for (int i = 0; i <= item; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  // Return follows item plus one Downs, since with nothing highlighted the first Down selects item
  // 0: item 2 takes three; true means only that the keys were posted.
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  return true;
}
