// Tovrin: hides one window and fades another in on a global hotkey, from the tray.
#include <windows.h>

#include "core/elevation.h"
#include "core/window_record.h"
#include "platform/events.h"
#include "platform/form.h"
#include "platform/win_handles.h"
#include "shell/app.h"
#include "shell/main_window.h"

namespace {

// A second copy could register no hotkey and would double the tray icon: bring up the
// running one instead, as a click on its tray icon does.
bool HandOverToRunningInstance() {
  HWND running = FindRunningMainWindow();
  if (!running) return false;
  DWORD processId = 0;
  GetWindowThreadProcessId(running, &processId);
  AllowSetForegroundWindow(processId);
  PostMessageW(running, kTrayCallbackMessage, kTrayIconId, WM_LBUTTONUP);
  return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  UniqueHandle oneInstance{CreateMutexW(nullptr, FALSE, L"Local\\Tovrin.MainWindow")};
  // A first copy that runs at another integrity level holds a mutex this one may not
  // open: that, too, is a copy running.
  const DWORD created = GetLastError();
  if (created == ERROR_ALREADY_EXISTS || (!oneInstance && created == ERROR_ACCESS_DENIED)) {
    // The first copy may still be creating its window: give it a moment to appear.
    for (int attempt = 0; attempt < 50 && !HandOverToRunningInstance(); ++attempt) Sleep(100);
    return 0;
  }

  PrepareGiveBack();
  // An instance that was killed, or crashed before it could, left windows changed.
  GiveBackChangesOfEndedInstances();
  LearnOwnElevation();

  Form mainWindow(MainWindowSpec());
  BindMainWindowEvents(mainWindow);
  // A window that cannot be made would leave an invisible program holding the mutex,
  // which every later start would hand over to in vain: say what failed and end.
  if (!mainWindow.Create(true)) return ReportFailedStart(mainWindow.Failure());
  mainWindow.Show();
  // A WM_QUIT from elsewhere ends the loop with the window still there: it goes with
  // mainWindow, and the windows Tovrin changed are given back as it goes.
  RunMessageLoop();
  return 0;
}
