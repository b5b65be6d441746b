#include "core/ending.h"
#include "core/give_back.h"
#include "core/window_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ending_calls.h"
#include "platform/window_calls.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

TEST(WindowRecord, HidingRecordsAVisibleWindowOnlyAndShowingSettlesIt) {
  WindowHost host(L"marked");
  ShowWindow(host.tool, SW_HIDE);  // as if its own program had hidden it
  EXPECT_TRUE(HideAndRecord(host.second));
  EXPECT_FALSE(HideAndRecord(host.tool));
  ASSERT_TRUE(host.Settle());
  EXPECT_FALSE(IsWindowVisible(host.second));
  EXPECT_EQ(RecordOwnerOf(host.second), GetCurrentProcessId());
  EXPECT_TRUE(HiddenByTovrin(host.second));
  EXPECT_EQ(RecordOwnerOf(host.tool), 0u) << "hidden by its own program, never ours to show";
  DropVisibilityPart(host.second);
  EXPECT_EQ(RecordOwnerOf(host.second), 0u);
  EXPECT_FALSE(HiddenByTovrin(host.second));
}

TEST(WindowRecord, StartUpGivesBackWhatAnEndedInstanceChangedAndLeavesTheRest) {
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
    DWORD owner;  // 0: no record
    bool givenBack;
  } cases[] = {
      {"recorded by a process that has ended", host.main, ended, true},
      {"recorded by a running process that is no instance", host.second, host.processId(), true},
      {"recorded by a running instance", host.tool, running.processId(), false},
      // Nothing is changed yet when an instance starts: a record under its own id was
      // written by an ended one that the system had given the same id.
      {"recorded under this process's id, before it changed anything", host.owned, GetCurrentProcessId(), true},
      {"hidden by its own program", host.layered, 0, false},
  };
  for (const auto& c : cases) {
    if (c.owner) {
      HideAndRecord(c.window);
      OwnAs(c.window, c.owner);
    } else {
      ShowWindow(c.window, SW_HIDE);
    }
  }
  ASSERT_TRUE(host.Settle());
  HWND foreground = running.mainWindow();
  SetForegroundWindow(foreground);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == foreground; }));

  GiveBackChangesOfEndedInstances();
  ASSERT_TRUE(host.Settle());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsWindowVisible(c.window) != FALSE, c.givenBack);
    // A part goes once the window is seen as the record says.
    const DWORD owner = c.givenBack ? 0u : c.owner;
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(c.window) == owner; })) << RecordOwnerOf(c.window);
  }
  EXPECT_EQ(GetForegroundWindow(), foreground) << "shown without being activated";
  DropVisibilityPart(host.tool);
}

// A window's record may say twice how the window was: the older word holds, whichever
// kind of record wrote it, and it is what the window gets back.
TEST(WindowRecord, TheOlderWordOnAWindowsVisibilityIsTheOneGivenBack) {
  WindowHost host(L"older word");
  const struct {
    const char* name;
    HWND window;
    std::function<void()> record;
    bool visibleAfter;
  } cases[] = {
      {"hidden by its program, shown by a switch, then hidden as window 2", host.second,
       [&] {
         ShowWindow(host.second, SW_HIDE);
         RecordVisibility(host.second);
         ShowWindow(host.second, SW_SHOWNOACTIVATE);
         HideAndRecord(host.second);
       },
       false},
      {"hidden as window 2, then window 1 of a switch cut short", host.tool,
       [&] {
         HideAndRecord(host.tool);
         ASSERT_TRUE(host.Settle());
         RecordVisibility(host.tool);
       },
       true},
      {"hidden, with the note an earlier version of the program made of a hide", host.owned,
       [&] {
         // Tovrin.ChangedBy and Tovrin.WasVisible = 2 ("was visible"), as that version wrote.
         RecordVisibility(host.owned);
         ShowWindow(host.owned, SW_HIDE);
       },
       true},
  };
  for (const auto& c : cases) c.record();
  ASSERT_TRUE(host.Settle());
  GiveBackOwnChanges();
  ASSERT_TRUE(host.Settle());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsWindowVisible(c.window) != FALSE, c.visibleAfter);
    EXPECT_EQ(RecordOwnerOf(c.window), 0u);
  }
}

// Every heap of this process locked by a thread that keeps the locks: whatever asks
// for memory waits until they are let go, as after a heap left corrupt or exhausted.
class HeapsLocked {
 public:
  HeapsLocked() {
    thread_.reset(CreateThread(nullptr, 0, Hold, this, 0, nullptr));
    WaitForSingleObject(locked_.get(), 5000);
  }
  ~HeapsLocked() { Release(); }
  void Release() {
    if (!thread_) return;
    SetEvent(release_.get());
    WaitForSingleObject(thread_.get(), 5000);
    thread_.reset();
  }

 private:
  static DWORD WINAPI Hold(void* parameter) {
    auto* self = static_cast<HeapsLocked*>(parameter);
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    for (DWORD i = 0; i < count && i < 256; ++i) HeapLock(heaps[i]);
    SetEvent(self->locked_.get());
    WaitForSingleObject(self->release_.get(), INFINITE);
    for (DWORD i = 0; i < count && i < 256; ++i) HeapUnlock(heaps[i]);
    return 0;
  }
  UniqueHandle locked_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  UniqueHandle release_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  UniqueHandle thread_;
};

// Started, and so set up, before the heaps are locked (a thread's start and end ask for
// memory); gives back once told to, then says so.
struct Signals {
  UniqueHandle go{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  UniqueHandle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};
DWORD WINAPI GiveBackOwnWhenTold(void* parameter) {
  auto* signals = static_cast<Signals*>(parameter);
  WaitForSingleObject(signals->go.get(), INFINITE);
  GiveBackOwnChanges();
  SetEvent(signals->done.get());
  return 0;
}

TEST(WindowRecord, GiveBackAsOnACrashNeedsNoMemory) {
  PrepareEndingCalls();  // as the program does at start-up
  WindowHost host(L"given back with the heap locked");
  // Hidden, made layered and put on top, as a switch cut short leaves windows.
  HideAndRecord(host.second);
  RecordLayering(host.tool);
  RecordTopmost(host.tool, false);
  SetWindowLongPtrW(host.tool, GWL_EXSTYLE, GetWindowLongPtrW(host.tool, GWL_EXSTYLE) | WS_EX_LAYERED);
  SetLayeredWindowAttributes(host.tool, 0, 0, LWA_ALPHA);
  SetWindowPos(host.tool, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  ASSERT_TRUE(host.Settle());
  ASSERT_FALSE(IsWindowVisible(host.second));
  ASSERT_EQ(LayeredAlpha(host.tool), 0);

  bool ranToItsEnd = false;
  {
    Signals signals;
    UniqueHandle giveBack{CreateThread(nullptr, 0, GiveBackOwnWhenTold, &signals, 0, nullptr)};
    PumpFor(100);  // the thread is up and waiting
    HeapsLocked locked;
    SetEvent(signals.go.get());
    ranToItsEnd = WaitForSingleObject(signals.done.get(), 10000) == WAIT_OBJECT_0;
    locked.Release();
    WaitForSingleObject(giveBack.get(), 10000);
  }
  EXPECT_TRUE(ranToItsEnd) << "the give-back waited for memory";
  ASSERT_TRUE(host.Settle());
  EXPECT_TRUE(IsWindowVisible(host.second));
  EXPECT_EQ(LayeredAlpha(host.tool), -1);
  EXPECT_FALSE(IsTopmost(host.tool));
  for (HWND window : {host.second, host.tool}) EXPECT_EQ(RecordOwnerOf(window), 0u);
}

// The ending looks at the windows this process changed, not at every window on the
// desktop, whose number has nothing to do with it; and one that changed more windows
// than it can keep track of walks the desktop, and still misses none.
TEST(WindowRecord, TheEndingLooksAtTheWindowsItChangedAndMissesNoneBeyondThem) {
  constexpr int kCrowd = 400;
  std::vector<HWND> crowd;
  for (int i = 0; i < kCrowd; ++i)
    crowd.push_back(CreateWindowW(L"STATIC", L"crowd", WS_OVERLAPPED, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr));
  const struct {
    const char* name;
    bool crowdChanged;  // each window of the crowd gets a record too
  } cases[] = {{"a few windows changed among many", false}, {"more windows changed than are kept", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowHost host(L"among many");
    HideAndRecord(host.second);
    RecordTopmost(host.tool, false);
    if (c.crowdChanged)
      for (HWND window : crowd) RecordTopmost(window, false);
    ASSERT_TRUE(host.Settle());

    GiveBackOwnChanges();
    ASSERT_TRUE(host.Settle());
    if (c.crowdChanged) {
      EXPECT_GE(WindowsLookedAtByTheLastGiveBack(), kCrowd);
    } else {
      EXPECT_LT(WindowsLookedAtByTheLastGiveBack(), kCrowd) << "the ending walked the whole desktop";
    }
    EXPECT_TRUE(IsWindowVisible(host.second));
    for (HWND window : {host.second, host.tool}) EXPECT_EQ(RecordOwnerOf(window), 0u);
    for (HWND window : crowd) ASSERT_EQ(RecordOwnerOf(window), 0u);
  }
  for (HWND window : crowd) DestroyWindow(window);
}

// The start looks at every window on the desktop for records an ended instance left: a
// window with no record costs it one read, however many windows there are.
TEST(WindowRecord, TheStartsWalkReadsOnePropertyOfAWindowWithNoRecord) {
  WindowHost host(L"walked past");
  std::vector<HWND> crowd;
  for (int i = 0; i < 300; ++i)
    crowd.push_back(CreateWindowW(L"STATIC", L"crowd", WS_OVERLAPPED, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(host.Settle());

  const long before = RecordReads();
  const int walked = GiveBackChangesOfEndedInstances();
  EXPECT_GE(walked, 300);
  EXPECT_EQ(RecordReads() - before, walked) << "reads for " << walked << " windows without a record";
  for (HWND window : crowd) DestroyWindow(window);
}

}  // namespace
