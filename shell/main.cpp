// Tovrin: hides one window and fades another in on a global hotkey, from the tray.
#include <windows.h>

#include "core/elevation.h"
#include "core/give_back.h"
#include "core/record_watch.h"
#include "platform/cloaking.h"
#include "platform/events.h"
#include "platform/form.h"
#include "platform/win_handles.h"
#include "shell/app.h"
#include "shell/main_window.h"
#include "shell/restart.h"

namespace {

// How long a start waits for another copy: one still creating its window, or one ending,
// whose give-back lasts about a second, maybe two on a busy machine.
constexpr DWORD kWaitForOtherCopyMs = 5000;
constexpr DWORD kLookAgainMs = 100;

// A second copy could register no hotkey and would double the tray icon: bring up the
// running one instead, as a click on its tray icon does. One that is ending is not
// running any more: it would take the click with it.
bool HandOverToRunningInstance() {
  HWND running = FindRunningMainWindow();
  if (!running) return false;
  DWORD processId = 0;
  GetWindowThreadProcessId(running, &processId);
  AllowSetForegroundWindow(processId);
  PostMessageW(running, kTrayCallbackMessage, kTrayIconId, WM_LBUTTONUP);
  return true;
}

// Another copy holds the one-instance mutex. Hands over to it once its window is there;
// an ending copy is waited for instead. True when the other copy has gone and the mutex
// is now this one's (its end abandoned it, the copy's thread holding it to the last):
// this start goes on as the one instance. No mutex to wait on (a copy at another
// integrity level) or no end in time: false, and this start ends.
bool WaitForTheOtherCopy(HANDLE oneInstance) {
  const ULONGLONG deadline = GetTickCount64() + kWaitForOtherCopyMs;
  do {
    if (HandOverToRunningInstance()) return false;
    const DWORD waited = oneInstance ? WaitForSingleObject(oneInstance, kLookAgainMs) : WAIT_FAILED;
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return true;
    if (waited != WAIT_TIMEOUT) Sleep(kLookAgainMs);
  } while (GetTickCount64() < deadline);
  return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  // Owned by this thread until the process ends, so that a start during the ending sees
  // the mutex go only once this copy has gone.
  UniqueHandle oneInstance{CreateMutexW(nullptr, TRUE, L"Local\\Tovrin.MainWindow")};
  // A first copy that runs at another integrity level holds a mutex this one may not
  // open: that, too, is a copy running.
  const DWORD created = GetLastError();
  if (created == ERROR_ALREADY_EXISTS || (!oneInstance && created == ERROR_ACCESS_DENIED)) {
    if (!WaitForTheOtherCopy(oneInstance.get())) return 0;
  }

  Form mainWindow(MainWindowSpec());
  BindMainWindowEvents(mainWindow);
  // A window that cannot be made would leave an invisible program holding the mutex,
  // which every later start would hand over to in vain: say what failed and end.
  if (!mainWindow.Create(true)) return ReportFailedStart(mainWindow.Failure());
  MarkTheEndingOn(mainWindow.Window());
  LearnWhetherShowsAreReported();
  // Started again by Windows after a crash or an update, it comes up in the tray.
  if (!StartsInTray(commandLine)) mainWindow.Show();
  RegisterForRestart();
  // What the user waits for is there: the window and the hotkeys. Before the first change
  // to another window, what the endings need, and the windows an instance that was killed,
  // or crashed before it could, left changed: a press made meanwhile waits in the queue,
  // and what it asks of those windows comes after their give-back.
  PrepareGiveBack();
  GiveBackChangesOfEndedInstances();
  LearnOwnIntegrityLevel();
  LearnWhetherWindowsCloak(mainWindow.Window());
  // A WM_QUIT from elsewhere ends the loop with the window still there: it goes with
  // mainWindow, and the windows Tovrin changed are given back as it goes.
  RunMessageLoop();
  return 0;
}
