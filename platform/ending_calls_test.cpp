#include "platform/ending_calls.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

void AcceptFiles(HWND window) {
  SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
}

bool AcceptsFiles(HWND window) { return (ExStyleWithoutEdge(window) & WS_EX_ACCEPTFILES) != 0; }

// Calls held until the test lets them return, for the life of the process: a thread may
// still make them after the test.
HANDLE firstGate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
HANDLE secondGate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
void FirstCall(HWND window) {
  WaitForSingleObject(firstGate, INFINITE);
  AcceptFiles(window);
}
// Lets the first call return, then waits itself.
void SecondCall(HWND window) {
  SetEvent(firstGate);
  WaitForSingleObject(secondGate, INFINITE);
  AcceptFiles(window);
}

DWORD In(DWORD milliseconds) { return GetTickCount() + milliseconds; }

// A program stuck in the style change: its window holds one thread, and every other
// window's call is made all the same, on the others.
TEST(EndingCalls, OneCallThatNeverReturnsCostsOnlyItsOwnWindow) {
  PrepareEndingCalls();  // as the program does at start-up
  WindowHost stuck(L"stuck"), other(L"answers");
  stuck.SlowStyleChanges(INFINITE);
  const HWND windows[] = {stuck.main, other.main, other.tool, other.second, other.topmost, other.layered};
  constexpr int kCount = sizeof windows / sizeof windows[0];
  bool returned[kCount];
  // The deadline only bounds a stuck call's wait; the others return well before it.
  CallEachUntil(windows, returned, kCount, AcceptFiles, In(10000));
  EXPECT_FALSE(returned[0]);
  EXPECT_TRUE(stuck.InStyleChange());
  for (int i = 1; i < kCount; ++i) {
    EXPECT_TRUE(returned[i]) << i;
    EXPECT_TRUE(AcceptsFiles(windows[i])) << i;
  }
  stuck.SlowStyleChanges(0);
  EXPECT_TRUE(PumpUntil([&] { return AcceptsFiles(stuck.main); })) << "the call lands once its program answers";
}

// An ending is told a call has returned only once that very call has: not while it still
// waits, and not because a call of an earlier ending came back late meanwhile.
TEST(EndingCalls, AnEndingIsToldOfItsOwnCallsOnlyOnceTheyHaveReturned) {
  PrepareEndingCalls();
  WindowHost host(L"late");
  ResetEvent(firstGate);
  ResetEvent(secondGate);
  bool returned[1] = {true};
  const HWND first[] = {host.main};
  CallEachUntil(first, returned, 1, FirstCall, In(200));
  EXPECT_FALSE(returned[0]) << "its call had not returned";

  // The first ending's call returns while the second's still waits.
  const HWND second[] = {host.second};
  CallEachUntil(second, returned, 1, SecondCall, In(600));
  EXPECT_FALSE(returned[0]) << "told of the earlier call's return";
  EXPECT_TRUE(PumpUntil([&] { return AcceptsFiles(host.main); })) << "the first call returned meanwhile";
  EXPECT_FALSE(AcceptsFiles(host.second));

  SetEvent(secondGate);
  EXPECT_TRUE(PumpUntil([&] { return AcceptsFiles(host.second); }));
  const HWND third[] = {host.tool};
  CallEachUntil(third, returned, 1, AcceptFiles, In(10000));
  EXPECT_TRUE(returned[0]);
  EXPECT_TRUE(AcceptsFiles(host.tool));
}

}  // namespace
