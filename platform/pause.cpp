#include "platform/pause.h"

#include "platform/events.h"
#include "platform/pause_time.h"
#include "platform/win_handles.h"

namespace {

// A relative 10 ms timer waits for the next 15.6 ms clock tick on a default Windows
// 10/11, half as long again as a pause should be; a high-resolution timer (Windows 10
// 1803 and later) keeps to about 0.5 ms. The system timer resolution is never raised:
// that costs power system-wide, and Windows 11 ignores it for a process whose windows
// are hidden, which the program's mostly are.
constexpr DWORD kHighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

PauseTimerCalls SystemTimerCalls() {
  return {[](DWORD flags) { return CreateWaitableTimerExW(nullptr, nullptr, flags, TIMER_ALL_ACCESS); },
          [](HANDLE timer, LONGLONG dueTime) {
            LARGE_INTEGER due;
            due.QuadPart = dueTime;
            return SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
          }};
}

PauseTimerCalls timerCalls = SystemTimerCalls();

// Older Windows refuse the flag with ERROR_INVALID_PARAMETER, from either call; once
// refused it is not asked for again in this run, so a pause never costs a failed call.
bool highResolutionRefused = false;

// A timer of the given kind, set for the due time; none if either call fails, with the
// failure's error code.
UniqueHandle SetTimerOfKind(DWORD flags, LONGLONG dueTime, DWORD& error) {
  UniqueHandle timer{timerCalls.create(flags)};
  if (timer && timerCalls.set(timer.get(), dueTime)) return timer;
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

ULONGLONG DeadlineAfter(int32_t milliseconds) {
  return GetTickCount64() + static_cast<ULONGLONG>(milliseconds > 0 ? milliseconds : 0);
}

// Waits on the timer, which is set, dispatching messages until it fires; without a
// timer, or should the wait on it fail, until the clock reaches the deadline. Should
// not even messages be waited for, the rest is sat out.
void WaitUntil(HANDLE timer, ULONGLONG deadline) {
  if (timer && WaitDispatching(timer, INFINITE)) return;
  ULONGLONG now = GetTickCount64();
  if (now < deadline) WaitDispatching(nullptr, static_cast<DWORD>(deadline - now));
  now = GetTickCount64();
  if (now < deadline) Sleep(static_cast<DWORD>(deadline - now));
}

}  // namespace

PauseTimerCalls SetPauseTimerCalls(PauseTimerCalls calls) {
  if (!calls.create || !calls.set) calls = SystemTimerCalls();
  highResolutionRefused = false;
  return std::exchange(timerCalls, std::move(calls));
}

bool PausesUseHighResolutionTimers() { return !highResolutionRefused; }

bool PumpedDelay(int32_t milliseconds) {
  const ULONGLONG deadline = DeadlineAfter(milliseconds);
  UniqueHandle timer = SetPauseTimer(DueTimeFor(milliseconds));
  WaitUntil(timer.get(), deadline);
  return true;
}

bool PumpedDelayOn(HANDLE timer, int32_t milliseconds) {
  const ULONGLONG deadline = DeadlineAfter(milliseconds);
  LARGE_INTEGER due;
  due.QuadPart = DueTimeFor(milliseconds);
  const bool set = timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
  WaitUntil(set ? timer : nullptr, deadline);
  return true;
}
