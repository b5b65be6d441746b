#include "platform/window_calls.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/test_support.h"

namespace {

// The calls the helper made, in order; written on the helper thread, read once the
// host has answered again.
class Journal {
 public:
  void Add(const char* entry) {
    std::lock_guard<std::mutex> held(lock_);
    entries_.push_back(entry);
  }
  std::vector<std::string> entries() const {
    std::lock_guard<std::mutex> held(lock_);
    return entries_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::string> entries_;
};

class WindowCallsTest : public testing::Test {
 protected:
  WindowHost host{L"window calls"};
};

TEST_F(WindowCallsTest, AnAnsweringProgramsCallIsDoneBeforeTheAnswer) {
  EXPECT_TRUE(WindowAnswers(host.main));
  EXPECT_TRUE(CallWithin(host.main, [&] { SetWindowLongPtrW(host.main, GWL_EXSTYLE, WS_EX_ACCEPTFILES); }));
  EXPECT_EQ(ExStyleWithoutEdge(host.main) & WS_EX_ACCEPTFILES, WS_EX_ACCEPTFILES);
}

TEST_F(WindowCallsTest, HungProgramIsNotWaitedForAndGetsItsCallsInOrderWhenItAnswers) {
  auto journal = std::make_shared<Journal>();
  host.Hang(1500);
  EXPECT_FALSE(WindowAnswers(host.main));

  // The first call waits out the deadline; the later ones do not wait at all.
  EXPECT_FALSE(CallWithin(host.main, [this, journal] {
    SetWindowLongPtrW(host.main, GWL_EXSTYLE, GetWindowLongPtrW(host.main, GWL_EXSTYLE) | WS_EX_LAYERED);
    journal->Add("layered");
  }));
  EXPECT_FALSE(host.Answers()) << "the deadline ran out while the program still hung";
  EXPECT_FALSE(WindowAnswers(host.main)) << "a call still waits for it";
  EXPECT_FALSE(CallWithin(host.main, [this, journal] {
    SetLayeredWindowAttributes(host.main, 0, 77, LWA_ALPHA);
    journal->Add("alpha");
  }));
  CallInTurn(host.main, [journal] { journal->Add("in turn"); });
  CallWithoutWaiting(host.main, [journal] { journal->Add("without waiting"); });
  EXPECT_FALSE(host.Answers()) << "none of it waited for the program";
  EXPECT_TRUE(journal->entries().empty());

  ASSERT_TRUE(PumpUntil([&] { return host.Answers(); }));
  EXPECT_TRUE(PumpUntil([&] { return journal->entries().size() == 4; }));
  EXPECT_EQ(journal->entries(), (std::vector<std::string>{"layered", "alpha", "in turn", "without waiting"}));
  EXPECT_EQ(LayeredAlpha(host.main), 77);
  EXPECT_TRUE(WindowAnswers(host.main));
  EXPECT_TRUE(CallWithin(host.main, [] {})) << "waited for again once it answers";
}

TEST_F(WindowCallsTest, MessagesAreDispatchedWhileACallWaits) {
  MessageCounter counter;
  host.Hang(800);
  counter.Post();
  EXPECT_FALSE(CallWithin(host.main, [this] { ShowWindow(host.main, SW_SHOWNORMAL); }));
  EXPECT_EQ(counter.count(), 1);
}

TEST_F(WindowCallsTest, CallsOnThisThreadsWindowsAndOnNoWindowAreMadeAtOnce) {
  HWND own = CreateWindowW(L"STATIC", L"own", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  for (HWND window : {own, static_cast<HWND>(nullptr)}) {
    bool made = false;
    EXPECT_TRUE(CallWithin(window, [&] { made = true; }));
    EXPECT_TRUE(made) << "before the answer";
    made = false;
    CallInTurn(window, [&] { made = true; });
    EXPECT_TRUE(made);
    EXPECT_TRUE(WindowAnswers(window));
  }
  DestroyWindow(own);
}

// A program busy for a moment is waited for; what was on its way to it has landed by the
// time it answers, and until then it is known to be on its way.
TEST_F(WindowCallsTest, ABusyProgramIsWaitedForAndCallsOnTheirWayAreKnownUntilTheyLand) {
  host.Hang(600);
  EXPECT_FALSE(CallWithin(host.main, [this] {
    SetWindowLongPtrW(host.main, GWL_EXSTYLE, GetWindowLongPtrW(host.main, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
  }));
  EXPECT_TRUE(CallsOnTheirWay(host.main));
  EXPECT_FALSE(CallsOnTheirWay(host.second));
  EXPECT_FALSE(WindowAnswers(host.main)) << "not waited for";
  EXPECT_TRUE(WindowAnswersWithin(host.main, 5000)) << "waited for";
  EXPECT_FALSE(CallsOnTheirWay(host.main));
  EXPECT_EQ(ExStyleWithoutEdge(host.main) & WS_EX_ACCEPTFILES, WS_EX_ACCEPTFILES) << "landed before the answer";
  EXPECT_TRUE(WaitForCallsToLand(0));
}

void AcceptFiles(HWND window) {
  SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
}

// A gate the helper threads' calls wait at, opened at the latest when it goes: a call
// still waiting then must not hold its thread, or its host, past the test.
class Gate {
 public:
  std::function<void()> Waiting() const {
    return [event = event_] { WaitForSingleObject(event->get(), INFINITE); };
  }
  void Open() const { SetEvent(event_->get()); }
  ~Gate() { Open(); }

 private:
  std::shared_ptr<UniqueHandle> event_ = std::make_shared<UniqueHandle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
};

// Some 130 windows, every one but the last with a call of ours on its way: more than the
// slots set aside at start hold, twice over. Each is still known busy or idle for itself.
TEST(WindowCallsManyWindowsTest, CallsOnTheirWayAreKnownForEachOfManyWindows) {
  std::vector<std::unique_ptr<WindowHost>> hosts;
  std::vector<HWND> windows;
  while (windows.size() < 130) {
    hosts.push_back(std::make_unique<WindowHost>(L"many windows"));
    const WindowHost& host = *hosts.back();
    ASSERT_NE(host.main, nullptr);
    windows.insert(windows.end(), {host.main, host.child, host.owned, host.tool, host.second, host.layered,
                                   host.painted, host.hiddenOwner, host.ownedByHidden, host.topmost});
  }
  const HWND idle = windows.back();  // of a program that has calls of ours on their way to its other windows
  windows.pop_back();

  const Gate gate;
  for (HWND window : windows) EXPECT_TRUE(CallWithoutWaiting(window, gate.Waiting()));
  for (size_t i = 0; i < windows.size(); ++i) EXPECT_TRUE(CallsOnTheirWay(windows[i])) << "window " << i;
  EXPECT_FALSE(CallsOnTheirWay(idle));
  EXPECT_FALSE(WaitForCallsToLand(0));

  gate.Open();
  EXPECT_TRUE(WaitForCallsToLand(10000));
  for (size_t i = 0; i < windows.size(); ++i) EXPECT_FALSE(CallsOnTheirWay(windows[i])) << "window " << i;
}

// Thread creation fails for as long as the object lives.
class NoThreads {
 public:
  NoThreads() { FailThreadCreationForTests(true); }
  ~NoThreads() { FailThreadCreationForTests(false); }
  NoThreads(const NoThreads&) = delete;
  NoThreads& operator=(const NoThreads&) = delete;
};

// With no thread to be had, a call that may wait for the program is not made at all: on
// this thread a program busy in its style change would hold us until it is done.
TEST_F(WindowCallsTest, WithoutAThreadACallThatMayWaitIsNotMade) {
  const struct {
    const char* name;
    bool (*make)(HWND, std::function<void()>);
  } cases[] = {
      {"CallWithin", [](HWND window, std::function<void()> call) { return CallWithin(window, std::move(call)); }},
      {"CallWithoutWaiting", CallWithoutWaiting},
  };
  host.SlowStyleChanges(1500);
  {
    const NoThreads noThreads;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_FALSE(c.make(host.main, [this] { AcceptFiles(host.main); }));
      EXPECT_EQ(ExStyleWithoutEdge(host.main) & WS_EX_ACCEPTFILES, 0) << "not made here";
      EXPECT_FALSE(CallsOnTheirWay(host.main));
    }
  }
  ASSERT_TRUE(host.Settle());
  EXPECT_EQ(ExStyleWithoutEdge(host.main) & WS_EX_ACCEPTFILES, 0) << "nor later";

  host.SlowStyleChanges(0);
  EXPECT_TRUE(CallWithoutWaiting(host.main, [this] { AcceptFiles(host.main); })) << "once a thread can be had";
  EXPECT_TRUE(WindowAnswersWithin(host.main, 10000));
  EXPECT_EQ(ExStyleWithoutEdge(host.main) & WS_EX_ACCEPTFILES, WS_EX_ACCEPTFILES);
}

}  // namespace
