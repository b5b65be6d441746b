/*
 * Drives a helper window_host process for the Win32 tests, and this thread's message queue while
 * they wait. WindowHost starts the helper with a pipe as its standard output and reads its eleven
 * window handles from the first line the helper writes. It then makes requests of the helper
 * through registered messages, most of them sent with a five-second limit that gives up on a hung
 * host. PumpFor and PumpUntil keep this thread dispatching while a test waits. The callback timers
 * and MessageCounter depend on that dispatching.
 */
#include "tests/test_support.h"

#include <psapi.h>

#include <cstdlib>
#include <map>
#include <string>

#include "core/window_record.h"

// The full path of the running executable, cut after its last slash or backslash so the result
// ends in a separator; a path with neither gives an empty string, as npos plus one is 0.
std::wstring TestProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

WindowHost::WindowHost(const std::wstring& title) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  CreatePipe(&readEnd, &writeEnd, &inherit, 0);
  UniqueHandle reader{readEnd}, writer{writeEnd};
  // Only the write end passes to the child; an inherited read end would keep the pipe open inside
  // the host.
  SetHandleInformation(reader.get(), HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writer.get();
  std::wstring commandLine = L"\"" + TestProgramFolder() + L"window_host.exe\" " + title;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return;
  process_.reset(process.hProcess);
  processId_ = process.dwProcessId;
  CloseHandle(process.hThread);
  // Closing this copy of the write end leaves the host's as the only one, so ReadFile fails or
  // reads nothing once the host closes it or exits, ending the loop instead of blocking.
  writer.reset();

  std::string line;
  char buffer[128];
  DWORD got = 0;
  // Reads until a newline arrives; bytes after it in the same read are kept but unused.
  while (line.find('\n') == std::string::npos && ReadFile(reader.get(), buffer, sizeof buffer, &got, nullptr) && got)
    line.append(buffer, got);
  // Eleven whitespace-separated decimal numbers, in the order of the windows array below; where
  // none is left, strtol returns 0 and keeps the position, so missing values give null handles.
  long values[11] = {};
  const char* at = line.c_str();
  for (long& value : values) {
    char* end = nullptr;
    value = std::strtol(at, &end, 10);
    at = end;
  }
  HWND* windows[] = {&main,   &child,       &owned,         &tool,    &second, &layered,
                     &painted, &hiddenOwner, &ownedByHidden, &topmost, &ownDc};
  for (int i = 0; i < 11; ++i) *windows[i] = reinterpret_cast<HWND>(static_cast<intptr_t>(values[i]));
  // The host's windows are activated once its message loop runs: before that, any
  // window a test brings to the front can still be covered by one of them.
  WaitForInputIdle(process_.get(), 5000);
}

WindowHost::~WindowHost() { Terminate(); }

void WindowHost::Terminate() {
  // An empty process_, from a failed start or an earlier call, makes this do nothing.
  if (!process_) return;
  TerminateProcess(process_.get(), 0);
  WaitForSingleObject(process_.get(), 5000);
  process_.reset();
}

// The sleep request is posted so this thread does not wait on it; Answers, a WM_NULL with a 20 ms
// limit, is then repeated until one gets no reply in time, meaning the host is inside its sleep.
void WindowHost::Hang(DWORD milliseconds) {
  PostMessageW(main, RegisterWindowMessageW(L"TovrinTestHost.Sleep"), milliseconds, 0);
  PumpUntil([this] { return !Answers(); });
}

// Sent, so the host has handled it before this returns; a hung host makes the call give up after
// five seconds, unreported.
void WindowHost::RefuseToHide() {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(main, RegisterWindowMessageW(L"TovrinTestHost.RefuseHide"), 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
}

void WindowHost::SlowStyleChanges(DWORD milliseconds) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(main, RegisterWindowMessageW(L"TovrinTestHost.SlowStyle"), milliseconds, 0, SMTO_ABORTIFHUNG,
                      5000, &result);
}

// True only when the host replies in time with nonzero; a host that does not answer counts as not
// busy.
bool WindowHost::InStyleChange() const {
  DWORD_PTR busy = 0;
  return SendMessageTimeoutW(main, RegisterWindowMessageW(L"TovrinTestHost.InStyleChange"), 0, 0, SMTO_ABORTIFHUNG,
                             5000, &busy) != 0 &&
         busy != 0;
}

bool WindowHost::RepaintOwnLayers() const {
  DWORD_PTR taken = 0;
  return SendMessageTimeoutW(painted, RegisterWindowMessageW(L"TovrinTestHost.Repaint"), 0, 0, SMTO_ABORTIFHUNG, 5000,
                             &taken) != 0 &&
         taken != 0;
}

bool WindowHost::Answers() const { return Settle(20); }

// RecordHide is told whether the WS_VISIBLE bit was set before the hide; the hide itself does not
// wait for the window's thread, so the window may still be visible on return until Settle.
bool HideAndRecord(HWND window) {
  const bool recorded =
      RecordHide(window, (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0) == HideRecord::Kept;
  ShowWindowAsync(window, SW_HIDE);
  return recorded;
}

void OwnAs(HWND window, DWORD processId) {
  // The process id is stored as the property's value itself; GetPropW on the same name gives it
  // back.
  SetPropW(window, L"Tovrin.ChangedBy", reinterpret_cast<HANDLE>(static_cast<uintptr_t>(processId)));
}

bool WindowHost::ShowByItsProgram(HWND window, Show what, bool reported) const {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, RegisterWindowMessageW(L"TovrinTestHost.Show"), static_cast<WPARAM>(what),
                             reported ? 1 : 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

namespace {

// A request the host answers, sent to one of its windows; false if it did not answer.
bool AskHost(HWND window, const wchar_t* request, WPARAM wParam = 0, DWORD_PTR* answer = nullptr) {
  // Callers wanting only whether the host answered pass no answer; the reply then goes to this
  // local.
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, RegisterWindowMessageW(request), wParam, 0, SMTO_ABORTIFHUNG, 5000,
                             answer ? answer : &result) != 0;
}

}  // namespace

void WindowHost::LayOutOnShow(DWORD milliseconds) const { AskHost(main, L"TovrinTestHost.LayOut", milliseconds); }

void WindowHost::OwnedWindowsFollowOutOfTheBand() const { AskHost(main, L"TovrinTestHost.OwnedFollow"); }

// True only when the host answers in time and reports exactly count windows made: for count 3, a
// reply of 2 gives false.
bool WindowHost::MakeOwnedOnTop(HWND owner, int count, bool visible) const {
  DWORD_PTR made = 0;
  return SendMessageTimeoutW(owner, RegisterWindowMessageW(L"TovrinTestHost.Tooltips"), static_cast<WPARAM>(count),
                             visible ? 1 : 0, SMTO_ABORTIFHUNG, 5000, &made) != 0 &&
         made == static_cast<DWORD_PTR>(count);
}

void WindowHost::ReportEveryShow() const { AskHost(main, L"TovrinTestHost.ReportShows"); }

void WindowHost::ShowAgainOnceHidden(HWND window, DWORD hideItselfAfter) const {
  AskHost(window, L"TovrinTestHost.ShowAgain", hideItselfAfter);
}

bool WindowHost::ShowingAgain() const {
  DWORD_PTR showing = 0;
  // A host that does not answer counts as still showing again, so a wait for false lasts through a
  // hang.
  return !AskHost(main, L"TovrinTestHost.ShowingAgain", 0, &showing) || showing != 0;
}

// wParam 1 sets the stall off; 3 is then asked until the reply is nonzero, and these asks are
// answered because the stalled host still handles sent messages.
void WindowHost::SendToAStalledThread() const {
  AskHost(main, L"TovrinTestHost.SendToStalled", 1);
  PumpUntil([this] {
    DWORD_PTR inside = 0;
    return AskHost(main, L"TovrinTestHost.SendToStalled", 3, &inside) && inside != 0;
  });
}

// wParam 0 lets the thread go; 2 is then asked until the host replies 0, false if that does not
// happen within PumpUntil's five seconds.
bool WindowHost::LetTheStalledThreadGo() const {
  AskHost(main, L"TovrinTestHost.SendToStalled", 0);
  return PumpUntil([this] {
    DWORD_PTR away = 1;
    return AskHost(main, L"TovrinTestHost.SendToStalled", 2, &away) && away == 0;
  });
}

void WindowHost::PostHide(HWND window) { PostMessageW(window, RegisterWindowMessageW(L"TovrinTestHost.HideLater"), 0, 0); }

bool WindowHost::ShowSlowlyByItsProgram(HWND window, DWORD milliseconds) const {
  // Posted because the host then sits in WM_SHOWWINDOW taking no messages, where a sent request
  // would hold this thread.
  PostMessageW(window, RegisterWindowMessageW(L"TovrinTestHost.ShowSlowly"), milliseconds, 0);
  // Read without a message to the program, which takes none in there.
  return PumpUntil([window] { return GetPropW(window, L"TovrinTestHost.Showing") != nullptr; });
}

bool WindowHost::PutOnTopByItsProgram(HWND window) const { return AskHost(window, L"TovrinTestHost.PutOnTop"); }

bool WindowHost::Settle(DWORD milliseconds) const {
  // Requests that did not wait (ShowWindowAsync, SWP_ASYNCWINDOWPOS) queue as sent
  // messages do, so a message sent now is handled after them.
  DWORD_PTR result = 0;
  // SMTO_ABORTIFHUNG gives false at once for a host the system already counts as hung, instead of
  // waiting the whole limit.
  return SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, milliseconds, &result) != 0;
}

// Drains the queue, then sleeps until input arrives or the deadline passes, and repeats; even for
// 0 ms the queue is drained once, and what arrives during the last wait is dispatched before
// returning.
void PumpFor(int milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  MSG msg;
  for (;;) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
  }
}

// The condition is checked between 10 ms pump slices and once more at the deadline, so one that
// came true in the last slice still counts.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMilliseconds);
  while (!condition()) {
    if (GetTickCount64() >= deadline) return condition();
    PumpFor(10);
  }
  return true;
}

LONG_PTR ExStyleWithoutEdge(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE) & ~LONG_PTR{WS_EX_WINDOWEDGE}; }

int LayeredAlpha(HWND window) {
  BYTE alpha = 0;
  DWORD flags = 0;
  // -1 both when the call fails, as for a window that is not layered, and when the layering does
  // not use LWA_ALPHA.
  if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) return -1;
  return alpha;
}

int ChangesTaken(HWND window) {
  // The count is the property's value itself; a window without the property reads 0, since
  // GetPropW returns null then.
  return static_cast<int>(reinterpret_cast<UINT_PTR>(GetPropW(window, L"TovrinTestHost.ChangesTaken")));
}

double PrivateMiB(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters))
    return -1;
  // Windows reports the commit charge twice, as PrivateUsage and as PagefileUsage; Wine
  // fills only PagefileUsage (the process's anonymous memory, resident or swapped).
  const SIZE_T privateBytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
  // For example, 52,428,800 bytes gives 50.0 MiB.
  return static_cast<double>(privateBytes) / (1024.0 * 1024.0);
}

bool IsTopmost(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

namespace {
// Each WM_APP adds one to GWLP_USERDATA, which starts at 0 for a new window.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) SetWindowLongPtrW(window, GWLP_USERDATA, GetWindowLongPtrW(window, GWLP_USERDATA) + 1);
  return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

MessageCounter::MessageCounter() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"TovrinMessageCounter";
  RegisterClassW(&wc);
  // HWND_MESSAGE makes a message-only window: never shown, yet given posted messages when this
  // thread dispatches them.
  window_ = CreateWindowW(L"TovrinMessageCounter", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

MessageCounter::~MessageCounter() { DestroyWindow(window_); }

int MessageCounter::count() const { return static_cast<int>(GetWindowLongPtrW(window_, GWLP_USERDATA)); }

namespace {
std::map<UINT_PTR, std::function<void(UINT_PTR)>>& CallbackTimers() {
  static std::map<UINT_PTR, std::function<void(UINT_PTR)>> timers;
  return timers;
}

// Runs when this thread dispatches WM_TIMER; an id missing from the map, such as that of a timer
// stopped after its message was queued, is ignored.
void CALLBACK CallbackTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  auto found = CallbackTimers().find(id);
  if (found == CallbackTimers().end()) return;
  auto callback = found->second;  // the callback may stop its own timer
  // The copy keeps the callable alive while it runs, even if StopCallbackTimer erases its entry.
  callback(id);
}
}  // namespace

UINT_PTR StartCallbackTimer(UINT milliseconds, std::function<void(UINT_PTR id)> callback) {
  // With no window, SetTimer ignores the id passed and returns a new one, used as the key; the
  // timer fires only while this thread dispatches messages.
  const UINT_PTR id = SetTimer(nullptr, 0, milliseconds, CallbackTimerProc);
  CallbackTimers()[id] = std::move(callback);
  return id;
}

void StopCallbackTimer(UINT_PTR id) {
  KillTimer(nullptr, id);
  CallbackTimers().erase(id);
}
