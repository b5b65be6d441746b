// A pause that keeps the GUI thread's messages flowing: the waits between the steps of
// a switch. On a high-resolution waitable timer where the system has them, else on an
// ordinary one, else on the clock; it never ends early and never spins.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <utility>

// Waits the given time while dispatching the thread's messages as they come, on a
// high-resolution waitable timer where the system has them, else on an ordinary one.
bool PumpedDelay(int32_t milliseconds);

// The same pause on a given timer. When there is no timer, or it cannot be set, the
// pause still ends at its deadline, waiting for messages against the clock.
bool PumpedDelayOn(HANDLE timer, int32_t milliseconds);

// Whether pauses still ask for high-resolution timers: until the system refuses them.
bool PausesUseHighResolutionTimers();

// The two calls a pause makes for its timer: the system's own (CreateWaitableTimerExW,
// SetWaitableTimer) unless a test watches or refuses them. Replacing them, or putting
// back the system's with empty calls, forgets what was learnt of the old ones. Returns
// the calls replaced.
struct PauseTimerCalls {
  std::function<HANDLE(DWORD flags)> create;
  std::function<BOOL(HANDLE timer, LONGLONG dueTime)> set;
};
PauseTimerCalls SetPauseTimerCalls(PauseTimerCalls calls);

// Pauses make the given calls for as long as the object lives; the calls it replaced
// are back once it goes, however the scope that holds it ends.
class ScopedPauseTimerCalls {
 public:
  explicit ScopedPauseTimerCalls(PauseTimerCalls calls) : replaced_(SetPauseTimerCalls(std::move(calls))) {}
  ~ScopedPauseTimerCalls() { SetPauseTimerCalls(std::move(replaced_)); }
  ScopedPauseTimerCalls(const ScopedPauseTimerCalls&) = delete;
  ScopedPauseTimerCalls& operator=(const ScopedPauseTimerCalls&) = delete;

 private:
  PauseTimerCalls replaced_;
};
