/*
 * Runs real pauses on the test thread and checks their outcome: a message queued before or during
 * a pause is dispatched by its end, no pause ends more than one tick early, the high-resolution
 * flag is asked for until the system refuses it, and replaced timer calls come back when their
 * guard goes. The watching calls wrap the real system calls, so the pauses still wait.
 */
#include "platform/pause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/win_handles.h"
#include "tests/test_support.h"

namespace {

TEST(PumpedDelay, DispatchesWhileWaitingAndNeverEndsEarly) {
  MessageCounter counter;
  // An event handle: SetWaitableTimer fails on it, so PumpedDelayOn waits against the clock just
  // as it does with no timer.
  UniqueHandle invalidTimer{CreateEventW(nullptr, FALSE, FALSE, nullptr)};  // not a timer
  const struct {
    const char* name;
    std::function<void()> pause;
    int milliseconds;
  } cases[] = {
      {"timer", [] { PumpedDelay(30); }, 30},
      {"no timer", [] { PumpedDelayOn(nullptr, 30); }, 30},
      {"not a timer", [&] { PumpedDelayOn(invalidTimer.get(), 30); }, 30},
  };
  for (const auto& c : cases) {
    // The counter is shared across cases, so each case must add exactly one dispatch to what the
    // last one left.
    const int before = counter.count();
    counter.Post();
    const ULONGLONG start = GetTickCount64();
    c.pause();
    // The tick count moves in steps of up to 16 ms; allow one step below the length.
    EXPECT_GE(GetTickCount64() - start + 16, static_cast<ULONGLONG>(c.milliseconds)) << c.name;
    EXPECT_EQ(counter.count(), before + 1) << c.name;
  }
}

TEST(PumpedDelay, AsksForAHighResolutionTimerUntilTheSystemRefusesItOnce) {
  constexpr DWORD kHighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
  const struct {
    const char* name;
    bool createRefuses, setRefuses;  // the flag, with ERROR_INVALID_PARAMETER
    // Trace of the last case: the first pause asks for 0x2, fails with another error and falls
    // back to 0 in the same pause; since that is no refusal, the next two pauses ask for 0x2
    // again.
    DWORD firstCreateFails;          // another error, once
    std::vector<DWORD> flagsAsked;   // over three pauses
  } cases[] = {
      {"taken", false, false, 0, {kHighResolution, kHighResolution, kHighResolution}},
      {"refused by CreateWaitableTimerExW", true, false, 0, {kHighResolution, 0, 0, 0}},
      {"refused by SetWaitableTimer", false, true, 0, {kHighResolution, 0, 0, 0}},
      {"another failure is no refusal", false, false, ERROR_NOT_ENOUGH_MEMORY,
       {kHighResolution, 0, kHighResolution, kHighResolution}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DWORD> flagsAsked;
    std::vector<LONGLONG> dueTimes;
    // Handles created with the flag, so the set call can refuse exactly those.
    std::vector<HANDLE> highResolution;
    // Installing the calls also clears any refusal learnt in the previous case, so every case
    // starts by asking for the flag.
    ScopedPauseTimerCalls watched({
        [&](DWORD flags) -> HANDLE {
          flagsAsked.push_back(flags);
          if (c.firstCreateFails && flagsAsked.size() == 1) {
            SetLastError(c.firstCreateFails);
            return nullptr;
          }
          if (c.createRefuses && (flags & kHighResolution)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
          }
          HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, flags, TIMER_ALL_ACCESS);
          if (flags & kHighResolution) highResolution.push_back(timer);
          return timer;
        },
        [&](HANDLE timer, LONGLONG dueTime) {
          dueTimes.push_back(dueTime);
          if (c.setRefuses && std::count(highResolution.begin(), highResolution.end(), timer)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
          }
          LARGE_INTEGER due;
          due.QuadPart = dueTime;
          return SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
        }});
    for (int pause = 0; pause < 3; ++pause) {
      const ULONGLONG start = GetTickCount64();
      PumpedDelay(10);
      EXPECT_GE(GetTickCount64() - start + 16, 10u) << "a pause of its full length all the same";
    }
    EXPECT_EQ(flagsAsked, c.flagsAsked);
    // Checked before the guard goes, since putting the old calls back clears the refusal again.
    EXPECT_EQ(PausesUseHighResolutionTimers(), !c.createRefuses && !c.setRefuses);
    // 10 ms in the 100-nanosecond units SetWaitableTimer takes, negative for a due time relative
    // to now.
    for (LONGLONG due : dueTimes) EXPECT_EQ(due, -100000) << "10 ms, relative";
  }
}

// A test that stops at a failed ASSERT leaves its scope early: the calls it watched
// must not outlive it, nor those of an outer scope be lost.
TEST(PumpedDelay, TimerCallsComeBackWhenTheirGuardGoes) {
  int outerCalls = 0, innerCalls = 0;
  // Each set of calls counts only its creations, through a reference to a counter that outlives
  // both guards.
  auto counting = [](int& calls) {
    return PauseTimerCalls{[&calls](DWORD flags) {
                             ++calls;
                             return CreateWaitableTimerExW(nullptr, nullptr, flags, TIMER_ALL_ACCESS);
                           },
                           [](HANDLE timer, LONGLONG dueTime) {
                             LARGE_INTEGER due;
                             due.QuadPart = dueTime;
                             return SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
                           }};
  };
  {
    ScopedPauseTimerCalls outer(counting(outerCalls));
    [&] {
      ScopedPauseTimerCalls inner(counting(innerCalls));
      PumpedDelay(1);
      ASSERT_EQ(innerCalls, 1);
      return;  // as a failed ASSERT returns
    }();
    PumpedDelay(1);
    EXPECT_EQ(innerCalls, 1) << "the inner calls went with their scope";
    EXPECT_EQ(outerCalls, 1) << "and the outer ones are back";
  }
  PumpedDelay(1);
  EXPECT_EQ(innerCalls + outerCalls, 2) << "the system's calls are back";
}

TEST(PumpedDelay, MessagePostedDuringThePauseIsDispatchedBeforeItEnds) {
  MessageCounter counter;
  // A timer message queued a few milliseconds into the pause.
  StartCallbackTimer(5, [&counter](UINT_PTR id) {
    StopCallbackTimer(id);
    counter.Post();
  });
  // Sixty milliseconds leaves the 5 ms timer room to fire even on a 15.6 ms tick, so the count can
  // only reach 1 if the pause dispatches while it waits.
  PumpedDelay(60);
  EXPECT_EQ(counter.count(), 1);
}

TEST(PumpedDelay, LeavesAQuitMessageQueued) {
  PostQuitMessage(3);
  PumpedDelay(10);
  MSG msg;
  // Removing it here keeps the quit from ending any later message loop on this thread.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
