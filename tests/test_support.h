// What the Win32 tests share: windows of another process to work on, waiting while
// messages flow, and small forms built from rows like the main window's.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/win_handles.h"

// The folder of the running test program, where its helper programs are built.
std::wstring TestProgramFolder();

// A window_host process and its windows. Terminated when it goes out of scope.
class WindowHost {
 public:
  explicit WindowHost(const std::wstring& title);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  HWND main = nullptr, child = nullptr, owned = nullptr, tool = nullptr, second = nullptr;
  HWND layered = nullptr;  // layered by its own program, alpha 200
  HWND painted = nullptr;  // draws itself with UpdateLayeredWindow
  HWND hiddenOwner = nullptr;    // never shown; owns ownedByHidden
  HWND ownedByHidden = nullptr;  // visible, owned by hiddenOwner
  HWND topmost = nullptr;        // in the topmost band
  HWND ownDc = nullptr;          // its class has CS_OWNDC: cannot be layered
  DWORD processId() const { return processId_; }
  void Terminate();

  // Stops answering for that long (its only thread sleeps); returns once it does.
  void Hang(DWORD milliseconds);
  // From now on its windows refuse to be hidden, as some programs' do; returns once so.
  void RefuseToHide();
  // From now on each change of one of its windows' styles keeps its thread that long
  // (INFINITE: until called again with 0), while it still answers messages sent to it,
  // as a program busy in WM_STYLECHANGING. Returns once so.
  void SlowStyleChanges(DWORD milliseconds);
  // Whether it is busy in such a style change now.
  bool InStyleChange() const;
  // The window that draws its own layers draws them again; whether the system took them.
  bool RepaintOwnLayers() const;
  // Whether it takes its messages now.
  bool Answers() const;
  // The host's program shows or hides one of its windows itself, as from its tray
  // icon; a show is reported as Windows reports it, or not at all, as under Wine.
  // Returns once done.
  enum class Show { kHide = 0, kShow = 1, kShowAndHideAgain = 2 };
  bool ShowByItsProgram(HWND window, Show what, bool reported) const;
  // From now on its program lays itself out for that long each time one of its windows
  // is shown, taking no message meanwhile (0: no longer). Returns once so.
  void LayOutOnShow(DWORD milliseconds) const;
  // From now on its program reports every show of its windows as Windows does
  // (EVENT_OBJECT_SHOW), whoever asked for it. Returns once so.
  void ReportEveryShow() const;
  // The next time the window is hidden, its program shows it again at once, and that
  // many milliseconds later hides it itself. Returns once so.
  void ShowAgainOnceHidden(HWND window, DWORD hideItselfAfter) const;
  // Whether that is still to come: the hide, the show again or its own hide; true while
  // the host does not answer.
  bool ShowingAgain() const;
  // Its program shows the hidden window itself, and spends that long in WM_SHOWWINDOW
  // before the window is visible, taking no message meanwhile, as a program that lays a
  // window out as it brings it up. Returns once it is in there; false if it never got there.
  bool ShowSlowlyByItsProgram(HWND window, DWORD milliseconds) const;
  // Its program puts the window in the topmost band itself. Returns once done.
  bool PutOnTopByItsProgram(HWND window) const;
  // From now on a window of its that leaves the topmost band takes the windows it owns
  // out with it, as Windows does and Wine does not. Returns once so.
  void OwnedWindowsFollowOutOfTheBand() const;
  // Its program makes that many windows the window owns in the topmost band, hidden as
  // tooltips are, or visible; whether it made them all.
  bool MakeOwnedOnTop(HWND owner, int count, bool visible) const;
  // Its program's UI thread goes into a SendMessage to a thread of its own that stalls,
  // as a program inside its own SendMessage or a COM wait: it answers messages sent to it
  // and takes nothing posted, until let go. Returns once it is in there.
  void SendToAStalledThread() const;
  // Lets that thread go; returns once the program has taken what was posted meanwhile.
  // False if it did not in time.
  bool LetTheStalledThreadGo() const;
  // Posts the hide to one of its windows, taken in turn with what else is posted to its
  // program: as Windows delivers ShowWindowAsync's event to another thread, and Wine does
  // not (it hands the hide over in turn with sent messages).
  static void PostHide(HWND window);
  // Returns once the host has handled every request already made of its windows, the
  // ones that did not wait for it included. False if it does not answer in time.
  bool Settle(DWORD milliseconds = 5000) const;

 private:
  UniqueHandle process_;
  DWORD processId_ = 0;
};

// The record of a hide, then the hide, as the hotkey makes them, without the looks that
// follow; true when the window carries a record of a hide by Tovrin.
bool HideAndRecord(HWND window);

// Writes the record's owner on the window as another instance of the program would have.
void OwnAs(HWND window, DWORD processId);

// Dispatches this thread's messages for the given time.
void PumpFor(int milliseconds);

// Dispatches messages until the condition holds or the time-out passes; the result is
// the condition's last value. The time-out only bounds a failing test.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 5000);

// The extended style without the edge bit the system adds to a layered window.
LONG_PTR ExStyleWithoutEdge(HWND window);

// The layered alpha of a window, or -1 when it has none.
int LayeredAlpha(HWND window);

// How many changes of its extended style and hides a window_host window has taken.
int ChangesTaken(HWND window);

bool IsTopmost(HWND window);

// The private bytes of a process, in MiB: its commit charge on Windows; under Wine, which
// leaves that 0, its anonymous memory. -1 when it cannot be read.
double PrivateMiB(HANDLE process);

// A thread timer that calls any callable (a lambda may not be a TIMERPROC on 32-bit
// Windows, whose callbacks are stdcall). Runs until stopped.
UINT_PTR StartCallbackTimer(UINT milliseconds, std::function<void(UINT_PTR id)> callback);
void StopCallbackTimer(UINT_PTR id);

// A message-only window of our own that counts the WM_APP messages dispatched to it.
class MessageCounter {
 public:
  MessageCounter();
  ~MessageCounter();
  HWND window() const { return window_; }
  int count() const;
  void Post() const { PostMessageW(window_, WM_APP, 0, 0); }

 private:
  HWND window_;
};
