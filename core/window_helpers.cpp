#include "core/window_helpers.h"

#include <utility>

#include "core/fade.h"
#include "core/window_record.h"
#include "platform/events.h"
#include "platform/gbk.h"
#include "platform/win_handles.h"
#include "platform/window_calls.h"

HWND RootOwnerOf(HWND window) {
  if (!window) return nullptr;
  HWND root = GetAncestor(window, GA_ROOT);
  // Wine answers the handle itself for a dead one; Windows answers 0. Promise 0. Only a
  // handle that answers itself needs asking whether it names a window at all.
  if (!root || (root == window && !IsWindow(window))) return nullptr;
  // Many programs own their windows by a hidden one (an application window, a window
  // that keeps them off the taskbar): the user sees and means the owned window. An
  // owner that Tovrin hid is still one the user sees.
  // GetParent of a top-level window is its owner where the system counts one, as the
  // walk of GA_ROOTOWNER does.
  for (HWND owner; (owner = GetParent(root)) != nullptr && (IsWindowVisible(owner) || HiddenByTovrin(owner));)
    root = owner;
  return root;
}

std::string WindowTitleOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  WideText title(static_cast<size_t>(length > 0 ? length : 0));
  const int copied = GetWindowTextW(window, title.data(), length + 1);
  title.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return Narrow(title);
}

bool SetWindowAlpha(HWND window, int32_t alpha) {
  const BYTE opacity = AlphaByte(alpha);
  auto setOpacity = [window, opacity] { SetLayeredWindowAttributes(window, 0, opacity, LWA_ALPHA); };
  // Already layered: the style is not written at all, and the opacity never waits.
  if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) {
    CallInTurn(window, setOpacity);
    return true;
  }
  // The style is read and written in one go, so a bit the program sets meanwhile stays.
  return CallWithin(window, [window, setOpacity] {
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    setOpacity();
  });
}

bool PinWindow(HWND window, bool pin) {
  return CallInTurn(window, [window, pin] {
    if (pin) SetForegroundWindowForward(window);
    SetWindowPos(window, pin ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_ASYNCWINDOWPOS);
  });
}

bool IsTopmostWindow(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool ShowWindowWithin(HWND window, int command) {
  return CallWithin(window, [window, command] { ShowWindow(window, command); });
}

namespace {

// Without a timer, wait for messages against the tick count; the pause still ends
// at its deadline and never spins.
void WaitWithoutTimer(int32_t milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds > 0 ? milliseconds : 0);
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    const DWORD result = MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), kDispatchWakeMask);
    if (result == WAIT_TIMEOUT) return;
    if (result == WAIT_FAILED) {  // not even messages can be waited for: sit out the rest
      Sleep(static_cast<DWORD>(deadline - now));
      return;
    }
    ProcessPendingEvents();
  }
}

// A relative 10 ms timer waits for the next 15.6 ms clock tick on a default Windows
// 10/11, half as long again as a pause should be; a high-resolution timer (Windows 10
// 1803 and later) keeps to about 0.5 ms. The system timer resolution is never raised:
// that costs power system-wide, and Windows 11 ignores it for a process whose windows
// are hidden, which Tovrin's mostly are.
constexpr DWORD kHighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

PauseTimerCalls SystemTimerCalls() {
  return {[](DWORD flags) { return CreateWaitableTimerExW(nullptr, nullptr, flags, TIMER_ALL_ACCESS); },
          [](HANDLE timer, LONGLONG dueTime) {
            LARGE_INTEGER due;
            due.QuadPart = dueTime;
            return SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
          }};
}

PauseTimerCalls& TimerCalls() {
  static PauseTimerCalls calls = SystemTimerCalls();
  return calls;
}

// Older Windows refuse the flag with ERROR_INVALID_PARAMETER, from either call; once
// refused it is not asked for again in this run, so a pause never costs a failed call.
bool highResolutionRefused = false;

// A timer of the given kind, set for the due time; none if either call fails, with the
// failure's error code.
UniqueHandle SetTimerOfKind(DWORD flags, LONGLONG dueTime, DWORD& error) {
  UniqueHandle timer{TimerCalls().create(flags)};
  if (timer && TimerCalls().set(timer.get(), dueTime)) return timer;
  error = GetLastError();
  return UniqueHandle{};
}

UniqueHandle SetPauseTimer(LONGLONG dueTime) {
  DWORD error = 0;
  if (!highResolutionRefused) {
    if (UniqueHandle timer = SetTimerOfKind(kHighResolution, dueTime, error)) return timer;
    if (error == ERROR_INVALID_PARAMETER) highResolutionRefused = true;
  }
  return SetTimerOfKind(0, dueTime, error);
}

// Waits on a timer that is set, dispatching messages until it fires. Should the timer
// fail, the pause ends on the clock at the same deadline.
void WaitOnTimer(HANDLE timer, int32_t milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds > 0 ? milliseconds : 0);
  if (WaitDispatching(timer, INFINITE)) return;
  const ULONGLONG now = GetTickCount64();
  if (now < deadline) WaitWithoutTimer(static_cast<int32_t>(deadline - now));
}

}  // namespace

PauseTimerCalls SetPauseTimerCalls(PauseTimerCalls calls) {
  if (!calls.create || !calls.set) calls = SystemTimerCalls();
  highResolutionRefused = false;
  return std::exchange(TimerCalls(), std::move(calls));
}

bool PausesUseHighResolutionTimers() { return !highResolutionRefused; }

bool PumpedDelay(int32_t milliseconds) {
  if (UniqueHandle timer = SetPauseTimer(DueTimeFor(milliseconds))) {
    WaitOnTimer(timer.get(), milliseconds);
  } else {
    WaitWithoutTimer(milliseconds);
  }
  return true;
}

bool PumpedDelayOn(HANDLE timer, int32_t milliseconds) {
  LARGE_INTEGER due;
  due.QuadPart = DueTimeFor(milliseconds);
  if (!timer || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    WaitWithoutTimer(milliseconds);
  } else {
    WaitOnTimer(timer, milliseconds);
  }
  return true;
}

BOOL ShowWindowAsyncForward(HWND window, int command) { return ShowWindowAsync(window, command); }
BOOL SetForegroundWindowForward(HWND window) { return SetForegroundWindow(window); }
BOOL OpenIconForward(HWND window) { return OpenIcon(window); }
