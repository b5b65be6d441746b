#include "platform/window_calls.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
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

}  // namespace
