/*
 * Checks the hidden-window mark on real windows: hiding marks only a window that was visible, and
 * the start-up give-back shows and unmarks just the windows whose marker is neither this process
 * nor a running instance, without taking the foreground.
 */
#include "core/hidden_mark.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

// Writes the mark straight onto the window, as another process would, so a case can name any
// process id as its marker.
void MarkAs(HWND window, DWORD processId) {
  SetPropW(window, kHiddenMark, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(processId)));
}

TEST(HiddenMark, HidingMarksAVisibleWindowOnlyAndShowingTakesTheMarkOff) {
  WindowHost host(L"marked");
  ShowWindow(host.tool, SW_HIDE);  // as if its own program had hidden it
  HideAndMark(host.second);
  HideAndMark(host.tool);
  ASSERT_TRUE(host.Settle());
  EXPECT_FALSE(IsWindowVisible(host.second));
  EXPECT_EQ(MarkOf(host.second), GetCurrentProcessId());
  EXPECT_EQ(MarkOf(host.tool), 0u) << "hidden by its own program, never ours to show";
  Unmark(host.second);
  EXPECT_EQ(MarkOf(host.second), 0u);
}

TEST(HiddenMark, StartUpGivesBackWhatAnEndedInstanceHidAndLeavesTheRest) {
  WindowHost host(L"left hidden");
  DWORD ended = 0;
  {
    WindowHost gone(L"ended");
    ended = gone.processId();
  }
  TovrinProcess running;
  ASSERT_TRUE(running.mainWindow());
  const struct {
    const char* name;
    HWND window;
    DWORD marker;  // 0: no mark
    bool givenBack;
  } cases[] = {
      {"marked by a process that has ended", host.main, ended, true},
      {"marked by a running process that is no instance", host.second, host.processId(), true},
      {"marked by a running instance", host.tool, running.processId(), false},
      {"marked by this instance", host.owned, GetCurrentProcessId(), false},
      {"hidden by its own program", host.layered, 0, false},
  };
  for (const auto& c : cases) {
    ShowWindow(c.window, SW_HIDE);
    if (c.marker) MarkAs(c.window, c.marker);
  }
  // A running instance's window holds the foreground before the give-back, so the last check can
  // tell that the windows were shown without being activated.
  HWND foreground = running.mainWindow();
  SetForegroundWindow(foreground);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == foreground; }));

  GiveBackWindowsOfEndedInstances();
  ASSERT_TRUE(host.Settle());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsWindowVisible(c.window) != FALSE, c.givenBack);
    EXPECT_EQ(MarkOf(c.window), c.givenBack ? 0u : c.marker);
  }
  EXPECT_EQ(GetForegroundWindow(), foreground) << "shown without being activated";
  // The window this process marked keeps its mark through the give-back, so it is taken off here
  // to leave the host unmarked.
  Unmark(host.owned);
}

}  // namespace
