// The real tovrin.exe, started as a user starts it and watched from outside, as any
// other program would see it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/win_handles.h"

class TovrinProcess {
 public:
  TovrinProcess();   // starts tovrin.exe and waits for its main window
  // The same, with a look at its process id before any of it runs.
  explicit TovrinProcess(const std::function<void(DWORD processId)>& beforeItRuns);
  // Started with those words on its command line. Waits for its main window: shown, or
  // (shown false) made and hidden, with its tray icon there.
  TovrinProcess(const std::wstring& arguments, bool shown);
  ~TovrinProcess();  // ends it if it still runs
  TovrinProcess(const TovrinProcess&) = delete;
  TovrinProcess& operator=(const TovrinProcess&) = delete;

  HWND mainWindow() const { return mainWindow_; }
  HWND control(int id) const { return GetDlgItem(mainWindow_, id); }
  DWORD processId() const { return processId_; }
  // Waits for the process to end; its exit code, or STILL_ACTIVE on time-out.
  DWORD WaitForExit(DWORD milliseconds = 10000) const;
  bool Running() const;
  // Ends it at once, as the Task Manager does: nothing of the program runs any more.
  void Kill();
  HANDLE process() const { return process_.get(); }

 private:
  void Start(const std::wstring& arguments, const std::function<void(DWORD)>& beforeItRuns, bool shown);

  UniqueHandle process_;
  DWORD processId_ = 0;
  HWND mainWindow_ = nullptr;
};

// Starts tovrin.exe once more and returns its exit code (STILL_ACTIVE if it runs on).
DWORD RunSecondInstance(DWORD milliseconds = 10000);

// Whether the program's notification-area icon exists for that window.
bool TrayIconExists(HWND mainWindow);

// Chooses an item of the program's tray menu as a user does: a right click on the icon
// pops the menu up, and the keys move down to the item (0 the first) and choose it.
// False if no menu came up.
bool ChooseFromTrayMenu(HWND mainWindow, int item);
constexpr int kTrayMenuQuit = 2;  // "退出程序"
