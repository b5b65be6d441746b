/*
 * Keeps one message filter and one quit hook in file-level state. DispatchEvent is the single path
 * by which messages reach windows, so the filter sees each one first. ProcessPendingEvents and
 * WaitDispatching never take WM_QUIT and call the hook instead; only RunMessageLoop consumes it.
 */
#include "platform/events.h"

namespace {
MessageFilter messageFilter = nullptr;
void (*quitHook)() = nullptr;

void QuitWaits() {
  if (quitHook) quitHook();
}
}  // namespace

void WhenQuitWaits(void (*hook)()) { quitHook = hook; }

void SetMessageFilter(MessageFilter filter) { messageFilter = filter; }

void DispatchEvent(MSG& msg) {
  if (messageFilter && messageFilter(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void ProcessPendingEvents() {
  MSG msg;
  // Peeking without removing first leaves a WM_QUIT queued for the loop that owns it.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (msg.message == WM_QUIT) return QuitWaits();
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    if (msg.message == WM_QUIT) {  // queued between the two peeks: put it back
      PostQuitMessage(static_cast<int>(msg.wParam));
      return QuitWaits();
    }
    DispatchEvent(msg);
  }
}

bool WaitDispatching(HANDLE object, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  const DWORD objects = object ? 1 : 0;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    // For a 30 ms wait with 12 ms gone, 18 ms are left; past the deadline the wait gets 0, which
    // only polls.
    const DWORD left = milliseconds == INFINITE ? INFINITE : now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    const DWORD result = MsgWaitForMultipleObjects(objects, &object, FALSE, left, kDispatchWakeMask);
    if (objects && result == WAIT_OBJECT_0) return true;
    if (result != WAIT_OBJECT_0 + objects) return false;  // the time is up, or the wait failed
    ProcessPendingEvents();
  }
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchEvent(msg);
  return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}
