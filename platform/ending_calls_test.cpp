#include "platform/ending_calls.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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
// window's call is made all the same, however many programs are stuck, more than the
// threads made beforehand included.
TEST(EndingCalls, CallsThatNeverReturnCostOnlyTheirOwnWindows) {
  PrepareEndingCalls();  // as the program does at start-up
  for (const int stuckCount : {1, 5}) {
    SCOPED_TRACE(stuckCount);
    std::vector<std::unique_ptr<WindowHost>> stuck;
    std::vector<HWND> windows;
    for (int i = 0; i < stuckCount; ++i) {
      stuck.push_back(std::make_unique<WindowHost>(L"stuck"));
      stuck.back()->SlowStyleChanges(INFINITE);
      windows.push_back(stuck.back()->main);
    }
    WindowHost other(L"answers");
    for (HWND window : {other.main, other.tool, other.second, other.topmost, other.layered}) windows.push_back(window);
    std::unique_ptr<bool[]> returned(new bool[windows.size()]);
    // The deadline only bounds a stuck call's wait; the others return well before it.
    CallEachUntil(windows.data(), returned.get(), static_cast<int>(windows.size()), AcceptFiles, In(10000));
    for (size_t i = 0; i < windows.size(); ++i) {
      const bool stuckOne = i < static_cast<size_t>(stuckCount);
      EXPECT_EQ(returned[i], !stuckOne) << i;
      if (!stuckOne) {
        EXPECT_TRUE(AcceptsFiles(windows[i])) << i;
      }
    }
    for (auto& host : stuck) {
      EXPECT_TRUE(host->InStyleChange());
      host->SlowStyleChanges(0);
    }
    EXPECT_TRUE(PumpUntil([&] { return AcceptsFiles(stuck.front()->main); })) << "the call lands once its program answers";
  }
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
