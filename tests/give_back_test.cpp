// However the running program ends, every window it changed is given back as it was:
// shown again if it hid it, its own layering and opacity back, its topmost state back.
// It gives them back itself when it can (its menu, WM_QUIT from elsewhere, the end of
// the session, a crash), and the next start gives them back when it could not (killed).
// A window shown again by another hand is no longer its to give back.
#include <windows.h>

#include <commctrl.h>
#include <tlhelp32.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/controls.h"
#include "core/ending.h"
#include "core/give_back.h"
#include "core/window_record.h"
#include "platform/handle_value.h"
#include "tests/support/hotkey_test_support.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

// Starts a thread in the program at an address where no code is: an access violation
// that nothing in the program handles.
void Crash(const TovrinProcess& tovrin) {
  auto nowhere = reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<uintptr_t>(0x10));
  HANDLE thread = CreateRemoteThread(tovrin.process(), nullptr, 0, nowhere, nullptr, 0, nullptr);
  if (thread) CloseHandle(thread);
}

// The ways the program can end that the tests below go through. Each leaves a program
// running afterwards where it ended without a chance to give anything back, and a
// crash is followed by a new start too, which must leave what the crash gave back as
// it is.
struct Ending {
  const char* how;
  std::function<void(TovrinProcess&)> end;
  bool startAgain;
};

const Ending kQuit{"退出程序", [](TovrinProcess& t) { EXPECT_TRUE(ChooseFromTrayMenu(t.mainWindow(), kTrayMenuQuit)); },
                   false};
const Ending kKill{"killed, then started again", [](TovrinProcess& t) { t.Kill(); }, true};
const Ending kCrash{"crashed, then started again", Crash, true};
// The system ends the process soon after the session's end is announced.
const Ending kSessionEnd{"session ending",
                         [](TovrinProcess& t) {
                           SendMessageW(t.mainWindow(), WM_ENDSESSION, TRUE, 0);
                           PumpFor(200);
                           t.Kill();
                         },
                         false};

// Any program may announce the session's end, Restart Manager among them to close this
// one: the program gives its windows back and ends by itself.
const Ending kSessionEndsIt{"session ending, the program ends by itself",
                            [](TovrinProcess& t) {
                              DWORD_PTR result = 0;
                              EXPECT_TRUE(SendMessageTimeoutW(t.mainWindow(), WM_ENDSESSION, TRUE, 0, 0, 10000, &result))
                                  << "the program did not answer the session's end";
                            },
                            false};

// Ends the program that way; the program that runs afterwards, if any.
std::unique_ptr<TovrinProcess> End(std::unique_ptr<TovrinProcess> tovrin, const Ending& ending) {
  ending.end(*tovrin);
  EXPECT_NE(tovrin->WaitForExit(), STILL_ACTIVE);
  if (!ending.startAgain) return tovrin;
  auto next = std::make_unique<TovrinProcess>();
  EXPECT_TRUE(next->mainWindow());
  return next;
}

constexpr wchar_t kNotAnswering[] = L"要切换的窗口没有响应";
constexpr WPARAM kSwitchHotkeyId = 33002;  // Ctrl+1 is registered first, as 33001

void Designate(const TovrinProcess& tovrin, HWND one, HWND two) {
  SetControlText(tovrin.control(编辑框1), one ? std::to_wstring(HandleValue(one)) : L"");
  SetControlText(tovrin.control(编辑框4), std::to_wstring(HandleValue(two)));
}

// How a window looks from outside, as far as Tovrin may change it.
struct Looks {
  bool visible;
  LONG_PTR exStyle;  // the layered and topmost bits among the rest
  int alpha;         // -1: none
  bool operator==(const Looks& other) const {
    return visible == other.visible && exStyle == other.exStyle && alpha == other.alpha;
  }
};
Looks LooksOf(HWND window) { return {IsWindowVisible(window) != FALSE, ExStyleWithoutEdge(window), LayeredAlpha(window)}; }
std::ostream& operator<<(std::ostream& out, const Looks& looks) {
  return out << (looks.visible ? "visible" : "hidden") << ", ex-style 0x" << std::hex << looks.exStyle << std::dec
             << ", alpha " << looks.alpha;
}

// The user drags the transparency slider on window 2 to that opacity, one step to go.
void MakeSeeThrough(const TovrinProcess& tovrin, HWND window, int alpha) {
  HWND slider = tovrin.control(滑块条2);
  SendMessageW(slider, TBM_SETPOS, TRUE, alpha + 1);
  SendMessageW(slider, WM_KEYDOWN, VK_LEFT, 0);
  ASSERT_TRUE(PumpUntil([&] { return LayeredAlpha(window) == alpha; }));
}

TEST(GiveBack, WindowTwosOpacityFromTheSliderIsGivenBackWhenTheProgramGoes) {
  for (const Ending* ending : {&kQuit, &kKill, &kCrash}) {
    WindowHost host(L"made transparent");
    const struct {
      const char* name;
      HWND window;
    } windows[] = {{"not layered", host.second}, {"layered by its program at 200", host.layered}};
    for (const auto& w : windows) {
      SCOPED_TRACE(testing::Message() << ending->how << ", " << w.name);
      const Looks before = LooksOf(w.window);
      auto tovrin = std::make_unique<TovrinProcess>();
      ASSERT_TRUE(tovrin->mainWindow());
      Designate(*tovrin, host.main, w.window);
      // The user drags the slider to 0: invisible, and the picker cannot find it.
      ASSERT_NO_FATAL_FAILURE(MakeSeeThrough(*tovrin, w.window, 0));

      tovrin = End(std::move(tovrin), *ending);
      ASSERT_TRUE(host.Settle());
      EXPECT_TRUE(PumpUntil([&] { return LooksOf(w.window) == before; })) << LooksOf(w.window) << " for " << before;
      EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(w.window) == 0; })) << "its record stayed";
    }
  }
}

TEST(GiveBack, WindowOneOfASwitchCutShortIsGivenBackAsItWas) {
  const struct {
    const Ending& ending;
    bool hangs;  // its program stops answering in the middle of the fade
  } cases[] = {{kQuit, false}, {kKill, false}, {kCrash, false}, {kSessionEnd, false}, {kKill, true}};
  for (const auto& c : cases) {
    WindowHost host(L"cut short");
    const struct {
      const char* name;
      HWND window;
    } windows[] = {{"plain", host.second}, {"layered by its program at 200", host.layered}, {"topmost", host.topmost}};
    for (const auto& w : windows) {
      SCOPED_TRACE(testing::Message() << c.ending.how << (c.hangs ? " while it hangs" : "") << ", " << w.name);
      ASSERT_TRUE(PumpUntil([&] { return host.Answers(); }, 10000));
      const Looks before = LooksOf(w.window);
      auto tovrin = std::make_unique<TovrinProcess>();
      ASSERT_TRUE(tovrin->mainWindow());
      Designate(*tovrin, w.window, host.main);
      SendMessageW(tovrin->control(滑块条1), TBM_SETPOS, TRUE, 300);  // a fade of seconds
      PostMessageW(tovrin->control(按钮1), BM_CLICK, 0, 0);
      ASSERT_TRUE(PumpUntil([&] {
        const int alpha = LayeredAlpha(w.window);
        return alpha > 0 && alpha < 150;
      })) << "the fade is under way";
      if (c.hangs) host.Hang(3000);

      tovrin = End(std::move(tovrin), c.ending);
      ASSERT_TRUE(PumpUntil([&] { return host.Answers(); }, 10000));
      ASSERT_TRUE(host.Settle());
      EXPECT_TRUE(PumpUntil([&] { return LooksOf(w.window) == before; })) << LooksOf(w.window) << " for " << before;
      EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(w.window) == 0; })) << "its record stayed";
      ShowWindow(host.main, SW_SHOWNOACTIVATE);
      ShowWindow(w.window, SW_RESTORE);
    }
  }
}

TEST(GiveBack, WindowShownAgainByAnotherHandIsNeverShownByTheGiveBack) {
  using Show = WindowHost::Show;
  const struct {
    const char* name;
    bool sameWindow;  // window 1 and window 2 are one window: the switch shows what it hid
    Show byItsProgram;
    bool reported;  // the show reported as Windows does; Wine reports none
    const Ending& ending;
  } cases[] = {
      {"window 1 is window 2", true, Show::kShow, false, kQuit},
      {"shown again from its tray icon", false, Show::kShow, true, kKill},
      {"shown again, unreported as under Wine", false, Show::kShow, false, kCrash},
      {"shown for a moment only", false, Show::kShowAndHideAgain, true, kSessionEnd},
      {"window 1 is window 2, again", true, Show::kShow, false, kKill},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", " << c.ending.how);
    WindowHost host(L"shown again");
    HWND window = host.second;
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    Designate(*tovrin, c.sameWindow ? window : nullptr, window);
    SendMessageW(tovrin->control(滑块条1), TBM_SETPOS, TRUE, 5);
    if (!c.sameWindow) SendMessageW(tovrin->control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);  // only hides
    SendMessageW(tovrin->control(按钮1), BM_CLICK, 0, 0);
    ASSERT_TRUE(host.Settle());
    ASSERT_EQ(IsWindowVisible(window) != FALSE, c.sameWindow);
    if (!c.sameWindow) {
      PumpFor(600);  // hidden a while, as windows are
      ASSERT_TRUE(host.ShowByItsProgram(window, c.byItsProgram, c.reported));
    }
    // Tovrin sees the show for itself; its record of the hide goes.
    EXPECT_TRUE(PumpUntil([&] { return !RecordOwnerOf(window); }));
    // Later the window's own program hides it, and Tovrin ends.
    ASSERT_TRUE(host.ShowByItsProgram(window, Show::kHide, false));
    tovrin = End(std::move(tovrin), c.ending);
    ASSERT_TRUE(host.Settle());
    PumpFor(300);
    EXPECT_FALSE(IsWindowVisible(window)) << "shown against its program's will";
  }
}

TEST(GiveBack, WindowASwitchHidComesBackHoweverTheProgramEnds) {
  const struct {
    const char* how;
    std::function<void(TovrinProcess&)> end;
    bool restartNeeded;  // it ended without a chance to give anything back
    bool ends;
  } ways[] = {
      {"killed, then started again", [](TovrinProcess& t) { t.Kill(); }, true, true},
      {"crashed", Crash, false, true},
      {"WM_QUIT from another program", [](TovrinProcess& t) { PostMessageW(t.mainWindow(), WM_QUIT, 0, 0); }, false,
       true},
      {"session ending", [](TovrinProcess& t) { SendMessageW(t.mainWindow(), WM_ENDSESSION, TRUE, 0); }, false, false},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    WindowHost host(L"hidden by a switch");
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    SendMessageW(tovrin->control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);  // the switch only hides window 2
    SetControlText(tovrin->control(编辑框4), std::to_wstring(HandleValue(host.second)));
    SendMessageW(tovrin->control(按钮1), BM_CLICK, 0, 0);
    ASSERT_TRUE(host.Settle());
    ASSERT_FALSE(IsWindowVisible(host.second));
    ASSERT_EQ(RecordOwnerOf(host.second), tovrin->processId());

    way.end(*tovrin);
    if (way.ends) {
      EXPECT_NE(tovrin->WaitForExit(), STILL_ACTIVE);
    }
    std::unique_ptr<TovrinProcess> next;
    if (way.restartNeeded) {
      ASSERT_FALSE(IsWindowVisible(host.second)) << "nothing ran to give it back";
      next = std::make_unique<TovrinProcess>();
      ASSERT_TRUE(next->mainWindow());
    }
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.second) != FALSE; }));
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(host.second) == 0; })) << "its record stayed";
    EXPECT_NE(GetForegroundWindow(), host.second) << "given back without being activated";
  }
}

TEST(GiveBack, SecondStartLeavesTheWindowsOfTheRunningOneAlone) {
  WindowHost host(L"hidden by the first");
  TovrinProcess tovrin;
  ASSERT_TRUE(tovrin.mainWindow());
  SendMessageW(tovrin.control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);
  SetControlText(tovrin.control(编辑框4), std::to_wstring(HandleValue(host.second)));
  SendMessageW(tovrin.control(按钮1), BM_CLICK, 0, 0);
  ASSERT_TRUE(host.Settle());
  ASSERT_FALSE(IsWindowVisible(host.second));

  EXPECT_EQ(RunSecondInstance(), 0u);
  ASSERT_TRUE(host.Settle());
  EXPECT_FALSE(IsWindowVisible(host.second));
  EXPECT_EQ(RecordOwnerOf(host.second), tovrin.processId());
}

// A call that waits for window 1's program may still be on its way when the program
// ends, and land after it: the record stays for the next start, which gives it back.
TEST(GiveBack, ACallStillOnItsWayAtTheEndLeavesTheRecordForTheNextStart) {
  for (const Ending* ending : {&kQuit, &kSessionEndsIt}) {
    SCOPED_TRACE(ending->how);
    WindowHost host(L"in flight");
    HWND window = host.second;
    const Looks before = LooksOf(window);
    host.SlowStyleChanges(INFINITE);  // busy in each style change, until let go
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    Designate(*tovrin, window, host.main);
    SendMessageW(tovrin->control(选择框2), BM_SETCHECK, BST_UNCHECKED, 0);
    PostMessageW(tovrin->control(按钮1), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return ControlText(tovrin->control(标签10)) == kNotAnswering; }))
        << "the switch gave up waiting for the layering of window 1";

    tovrin = End(std::move(tovrin), *ending);
    host.SlowStyleChanges(0);
    ASSERT_TRUE(host.Settle());
    ASSERT_TRUE(PumpUntil([&] { return (ExStyleWithoutEdge(window) & WS_EX_LAYERED) != 0; }))
        << "the call landed after the program had gone";
    EXPECT_NE(RecordOwnerOf(window), 0u) << "nothing left for the next start to give back";
    TovrinProcess next;
    ASSERT_TRUE(next.mainWindow());
    EXPECT_TRUE(PumpUntil([&] { return LooksOf(window) == before; })) << LooksOf(window) << " for " << before;
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(window) == 0; }));
  }
}

// A killed instance left window 2 see-through at the slider's 0, and its program is now
// busy in a style change, answering what is sent to it, when the next start comes. The
// start waits for no program: the window is not left unseen meanwhile, but opaque at
// once, or at its own opacity where its program layered it, and the layered style it did
// not have goes once its program takes it.
TEST(GiveBack, AStartDoesNotLeaveAWindowUnseenWhileItsProgramIsBusyInAStyleChange) {
  WindowHost host(L"see-through, then busy");
  const struct {
    const char* name;
    HWND window;
    int alphaMeanwhile;
  } cases[] = {{"not layered", host.second, 255}, {"layered by its program at 200", host.layered, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Looks before = LooksOf(c.window);
    auto first = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(first->mainWindow());
    Designate(*first, host.main, c.window);
    ASSERT_NO_FATAL_FAILURE(MakeSeeThrough(*first, c.window, 0));
    first->Kill();
    ASSERT_NE(first->WaitForExit(), STILL_ACTIVE);

    host.SlowStyleChanges(INFINITE);
    TovrinProcess next;
    ASSERT_TRUE(next.mainWindow());
    EXPECT_TRUE(PumpUntil([&] { return LayeredAlpha(c.window) == c.alphaMeanwhile; }))
        << "at alpha " << LayeredAlpha(c.window) << " while its program is busy";
    host.SlowStyleChanges(0);
    ASSERT_TRUE(host.Settle());
    EXPECT_TRUE(PumpUntil([&] { return LooksOf(c.window) == before; })) << LooksOf(c.window) << " for " << before;
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(c.window) == 0; }));
  }
}

// A window whose program answers WM_NULL but never comes back from a style change holds
// no ending up: the program goes all the same, and the next start gives the window back
// once its program answers.
TEST(GiveBack, TheProgramEndsWhateverAWindowsProgramDoes) {
  for (const Ending* ending : {&kQuit, &kSessionEndsIt, &kCrash}) {
    SCOPED_TRACE(ending->how);
    WindowHost host(L"stuck in a style change");
    HWND window = host.second;
    const Looks before = LooksOf(window);
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    Designate(*tovrin, host.main, window);
    ASSERT_NO_FATAL_FAILURE(MakeSeeThrough(*tovrin, window, 0));
    host.SlowStyleChanges(INFINITE);

    ending->end(*tovrin);
    EXPECT_NE(tovrin->WaitForExit(), STILL_ACTIVE) << "still running while window 2's program is stuck";
    tovrin->Kill();
    host.SlowStyleChanges(0);
    ASSERT_TRUE(host.Settle());
    TovrinProcess next;
    ASSERT_TRUE(next.mainWindow());
    EXPECT_TRUE(PumpUntil([&] { return LooksOf(window) == before; })) << LooksOf(window) << " for " << before;
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(window) == 0; }));
  }
}

// Every thread of a process held still, as on a machine too busy to run it, until let go.
class HeldStill {
 public:
  explicit HeldStill(DWORD processId) {
    UniqueHandle snapshot{CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0)};
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
      if (entry.th32OwnerProcessID != processId) continue;
      UniqueHandle thread{OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)};
      if (thread && SuspendThread(thread.get()) != static_cast<DWORD>(-1)) threads_.push_back(std::move(thread));
    }
  }
  ~HeldStill() { LetGo(); }
  HeldStill(const HeldStill&) = delete;
  HeldStill& operator=(const HeldStill&) = delete;
  bool holding() const { return !threads_.empty(); }
  void LetGo() {
    for (const UniqueHandle& thread : threads_) ResumeThread(thread.get());
    threads_.clear();
  }

 private:
  std::vector<UniqueHandle> threads_;
};

// A start while the program ends, its give-back held up by window 2's program, finds an
// instance that will be gone in a moment: it waits for it to go, then runs as every
// start does (its own window, tray icon and hotkeys), and gives back what the ended one
// left once the window's program answers.
TEST(GiveBack, AStartDuringTheEndingRunsOnceTheEndingOneHasGone) {
  // The session's end, sent as the system sends it, from a thread that waits for the answer.
  struct Announcer {
    std::thread thread;
    ~Announcer() {
      if (thread.joinable()) thread.join();
    }
  } announcer;
  const Ending kSessionEndAnnounced{"session ending, announced from another thread",
                                    [&announcer](TovrinProcess& t) {
                                      HWND main = t.mainWindow();
                                      announcer.thread = std::thread([main] {
                                        DWORD_PTR result = 0;
                                        SendMessageTimeoutW(main, WM_ENDSESSION, TRUE, 0, 0, 30000, &result);
                                      });
                                    },
                                    false};
  // However slowly the second start comes up, it meets the first still ending: the
  // first is held still for that long, or until the second has ended.
  constexpr DWORD kHeldWhileTheSecondStarts = 2000;
  for (const Ending* ending : {&kQuit, &kSessionEndAnnounced}) {
    SCOPED_TRACE(ending->how);
    WindowHost host(L"stuck while the program ends");
    HWND window = host.second;
    const Looks before = LooksOf(window);
    auto first = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(first->mainWindow());
    Designate(*first, host.main, window);
    ASSERT_NO_FATAL_FAILURE(MakeSeeThrough(*first, window, 0));
    host.SlowStyleChanges(INFINITE);

    ending->end(*first);
    ASSERT_TRUE(PumpUntil([&] { return host.InStyleChange(); }, 10000)) << "the give-back did not begin";
    HeldStill firstHeld(first->processId());
    ASSERT_TRUE(firstHeld.holding());
    std::thread letGo;
    TovrinProcess second([&](DWORD processId) {
      letGo = std::thread([&firstHeld, process = OpenProcess(SYNCHRONIZE, FALSE, processId)] {
        WaitForSingleObject(process, kHeldWhileTheSecondStarts);
        CloseHandle(process);
        firstHeld.LetGo();
      });
    });
    if (letGo.joinable()) letGo.join();
    const DWORD secondsExit = second.Running() ? STILL_ACTIVE : second.WaitForExit(0);
    EXPECT_NE(first->WaitForExit(), STILL_ACTIVE) << "the first did not end";
    if (announcer.thread.joinable()) announcer.thread.join();
    if (!second.mainWindow()) {
      ADD_FAILURE() << "no program left: the second start ended with exit code " << secondsExit;
      continue;
    }
    EXPECT_TRUE(second.Running());
    EXPECT_TRUE(IsWindowVisible(second.mainWindow()));
    EXPECT_TRUE(TrayIconExists(second.mainWindow()));
    EXPECT_TRUE(TakenElsewhere(0, VK_OEM_3)) << "the switch hotkey is not held";
    EXPECT_NE(ControlText(second.control(标签10)).rfind(L"热键已被占用", 0), 0u) << "started beside the ending one";

    host.SlowStyleChanges(0);
    ASSERT_TRUE(host.Settle());
    EXPECT_TRUE(PumpUntil([&] { return LooksOf(window) == before; })) << LooksOf(window) << " for " << before;
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(window) == 0; }));
  }
}

TEST(GiveBack, TheSessionsEndEndsTheProgramWhateverItsKind) {
  const struct {
    const char* name;
    WPARAM ending;
    LPARAM kind;
  } cases[] = {
      {"shut down", TRUE, 0},
      {"log off", TRUE, static_cast<LPARAM>(ENDSESSION_LOGOFF)},
      {"Restart Manager closes the program", TRUE, ENDSESSION_CLOSEAPP},
      {"the session goes on after all", FALSE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowHost host(L"session");
    TovrinProcess tovrin;
    ASSERT_TRUE(tovrin.mainWindow());
    Designate(tovrin, nullptr, host.second);
    SendMessageW(tovrin.control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(tovrin.control(按钮1), BM_CLICK, 0, 0);
    ASSERT_TRUE(host.Settle());
    ASSERT_FALSE(IsWindowVisible(host.second));

    SendMessageW(tovrin.mainWindow(), WM_ENDSESSION, c.ending, c.kind);
    if (c.ending) {
      EXPECT_NE(tovrin.WaitForExit(), STILL_ACTIVE) << "left half alive";
      EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.second) != FALSE; }));
      EXPECT_FALSE(TakenElsewhere(0, VK_OEM_3)) << "the switch hotkey is still held";
      // The session goes on after Restart Manager: no icon of a program gone stays behind.
      if (c.kind == ENDSESSION_CLOSEAPP) {
        EXPECT_FALSE(TrayIconExists(tovrin.mainWindow()));
      }
    } else {
      // Nothing changes: Ctrl+1 still brings window 2 back.
      PressKeys({VK_CONTROL, '1'});
      EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.second) != FALSE; }));
      EXPECT_TRUE(tovrin.Running());
      EXPECT_TRUE(TakenElsewhere(0, VK_OEM_3));
    }
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(host.second) == 0; }));
  }
}

TEST(GiveBack, AWindowHiddenComesBackInThePlacementItHad) {
  const struct {
    const char* name;
    int show;
    const Ending& ending;
  } cases[] = {
      {"maximised", SW_MAXIMIZE, kQuit},
      {"minimised", SW_SHOWMINNOACTIVE, kKill},
      {"maximised", SW_MAXIMIZE, kCrash},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", " << c.ending.how);
    WindowHost host(L"placement");
    HWND window = host.second;
    ShowWindow(window, c.show);
    const bool zoomed = IsZoomed(window) != FALSE, iconic = IsIconic(window) != FALSE;
    ASSERT_TRUE(zoomed || iconic);
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    Designate(*tovrin, nullptr, window);
    SendMessageW(tovrin->control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(tovrin->control(按钮1), BM_CLICK, 0, 0);
    ASSERT_TRUE(host.Settle());
    ASSERT_FALSE(IsWindowVisible(window));

    tovrin = End(std::move(tovrin), c.ending);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; }));
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(IsZoomed(window) != FALSE, zoomed);
    EXPECT_EQ(IsIconic(window) != FALSE, iconic);
  }
}

// Another process may answer for a window's record (another instance, which put it on
// top, say) when this one hides it: however this one ends, what it hid comes back, and
// the rest of the record stays the other's.
TEST(GiveBack, AWindowHiddenUnderAnotherProcesssRecordComesBack) {
  for (const Ending* ending : {&kQuit, &kSessionEndsIt}) {
    SCOPED_TRACE(ending->how);
    WindowHost host(L"another's record");
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    // Recorded after the start, by a process that runs on: this one.
    RecordTopmost(host.second, false);
    Designate(*tovrin, nullptr, host.second);
    SendMessageW(tovrin->control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);  // only hides
    SendMessageW(tovrin->control(按钮1), BM_CLICK, 0, 0);
    ASSERT_TRUE(host.Settle());
    ASSERT_FALSE(IsWindowVisible(host.second));

    tovrin = End(std::move(tovrin), *ending);
    ASSERT_TRUE(host.Settle());
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.second) != FALSE; })) << "left hidden";
    EXPECT_EQ(RecordOwnerOf(host.second), GetCurrentProcessId());
    DropTopmostPart(host.second);
    EXPECT_EQ(RecordOwnerOf(host.second), 0u);
  }
}

// The system gives a new process the id of one that has ended. The new instance has
// changed nothing yet, so records under its id are the ended one's, and go back.
TEST(GiveBack, AStartUnderTheIdOfAnEndedInstanceGivesBackWhatThatOneHid) {
  WindowHost host(L"id given again");
  ASSERT_TRUE(HideAndRecord(host.second));
  ASSERT_TRUE(host.Settle());
  ASSERT_FALSE(IsWindowVisible(host.second));
  TovrinProcess tovrin([&](DWORD processId) { OwnAs(host.second, processId); });
  ASSERT_TRUE(tovrin.mainWindow());
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.second) != FALSE; }));
  EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(host.second) == 0; })) << "its record stayed";
}

// A start gives back what a killed instance left before anything the user asks of those
// windows. Window 2's program is still busy when the next start's window is up and the
// user presses the hotkey at once: the press hides window 2 after the give-back's show,
// and keeps a record of its hide, so that the window is not lost when this one quits.
TEST(GiveBack, APressAtOnceAfterAStartActsOnWindowsAlreadyGivenBack) {
  WindowHost host(L"killed, then a press at once");
  auto first = std::make_unique<TovrinProcess>();
  ASSERT_TRUE(first->mainWindow());
  Designate(*first, nullptr, host.second);
  SendMessageW(first->control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);  // only hides
  SendMessageW(first->control(按钮1), BM_CLICK, 0, 0);
  ASSERT_TRUE(host.Settle());
  ASSERT_FALSE(IsWindowVisible(host.second));
  first->Kill();
  ASSERT_NE(first->WaitForExit(), STILL_ACTIVE);
  ASSERT_NE(RecordOwnerOf(host.second), 0u);

  host.Hang(1500);
  TovrinProcess next;
  ASSERT_TRUE(next.mainWindow());
  Designate(next, nullptr, host.second);
  SendMessageW(next.control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);
  PostMessageW(next.mainWindow(), WM_HOTKEY, kSwitchHotkeyId, 0);
  // Posted behind the press to the same thread, and taken after it: once it is, so was the
  // press. On a loaded machine the start may outlast the program's busy moment.
  HWND slot = next.control(编辑框1);
  PostMessageW(slot, EM_SETLIMITTEXT, 77, 0);
  ASSERT_TRUE(PumpUntil([&] { return SendMessageW(slot, EM_GETLIMITTEXT, 0, 0) == 77; }, 20000));
  ASSERT_TRUE(PumpUntil([&] { return host.Answers(); }, 10000));
  ASSERT_TRUE(host.Settle());
  EXPECT_FALSE(IsWindowVisible(host.second)) << "the press, the user's last word, did not hide it";
  EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(host.second) == next.processId(); }, 2000))
      << "hidden, with the record of " << RecordOwnerOf(host.second);

  EXPECT_TRUE(ChooseFromTrayMenu(next.mainWindow(), kTrayMenuQuit));
  EXPECT_NE(next.WaitForExit(), STILL_ACTIVE);
  ASSERT_TRUE(host.Settle());
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.second) != FALSE; })) << "hidden, with no way back";
  EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(host.second) == 0; }));
}

// Window 2's program is busy when the hotkey hides it: the hide is on its way, and the
// window still looks visible, whatever ends the program meanwhile. Once its program
// answers, the window is hidden and then shown again, not lost.
TEST(GiveBack, AHideStillOnItsWayComesBackHoweverTheProgramEnds) {
  for (const Ending* ending : {&kQuit, &kSessionEndsIt, &kCrash, &kKill}) {
    SCOPED_TRACE(ending->how);
    WindowHost host(L"hide on its way");
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    Designate(*tovrin, nullptr, host.second);
    SendMessageW(tovrin->control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);  // only hides
    host.Hang(3000);
    SendMessageW(tovrin->control(按钮1), BM_CLICK, 0, 0);
    ASSERT_TRUE(IsWindowVisible(host.second)) << "the hide landed while its program was busy";

    tovrin = End(std::move(tovrin), *ending);
    ASSERT_TRUE(PumpUntil([&] { return host.Answers(); }, 10000));
    ASSERT_TRUE(host.Settle());
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.second) != FALSE; })) << "hidden, with no way back";
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(host.second) == 0; }));
  }
}

// Ctrl+1 asks window 2's busy program for the show, and the hotkey at once for the hide
// again: the hide is recorded all the same, and the ending gives the window back.
TEST(GiveBack, CtrlOneAndTheHotkeyWhileWindowTwosProgramIsBusyLoseNothing) {
  for (const Ending* ending : {&kQuit, &kKill}) {
    SCOPED_TRACE(ending->how);
    WindowHost host(L"shown and hidden while busy");
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    Designate(*tovrin, nullptr, host.second);
    SendMessageW(tovrin->control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);  // only hides
    SendMessageW(tovrin->control(按钮1), BM_CLICK, 0, 0);
    ASSERT_TRUE(host.Settle());
    ASSERT_FALSE(IsWindowVisible(host.second));

    host.Hang(3000);
    SendMessageW(tovrin->control(显示窗口), BM_CLICK, 0, 0);  // Ctrl+1
    SendMessageW(tovrin->control(按钮1), BM_CLICK, 0, 0);    // and the hotkey again
    ASSERT_FALSE(IsWindowVisible(host.second)) << "the show landed while its program was busy";
    EXPECT_NE(RecordOwnerOf(host.second), 0u) << "hidden again with no record";

    tovrin = End(std::move(tovrin), *ending);
    ASSERT_TRUE(PumpUntil([&] { return host.Answers(); }, 10000));
    ASSERT_TRUE(host.Settle());
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.second) != FALSE; })) << "hidden, with no way back";
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(host.second) == 0; }));
  }
}

// The slider asks window 2's program for the layered style while that program is busy in
// a style change, taking the messages sent to it; the hotkey's hide queues behind that
// call, and its program, asked meanwhile, answers with the window still shown. The hide
// lands once the program is let go: before the ending, or in the middle of it. Either
// way the window is not lost: the ending, or the start after it, shows it again opaque,
// also where the rest of its record is another process's.
TEST(GiveBack, AHideQueuedBehindAStuckCallIsNotLost) {
  const struct {
    const char* when;
    bool letGoDuringTheEnding;
    bool underAnothersRecord;
  } cases[] = {{"let go before the ending", false, false},
               {"let go while the program ends", true, false},
               {"let go while the program ends, under another process's record", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    WindowHost host(L"hide behind a stuck call");
    HWND window = host.second;
    const Looks before = LooksOf(window);
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    // Recorded by this process first, which the slider leaves to answer for it; it runs
    // no form, so the next start takes it for an ended instance.
    if (c.underAnothersRecord) RecordLayering(window);
    Designate(*tovrin, nullptr, window);
    SendMessageW(tovrin->control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);  // only hides
    host.SlowStyleChanges(INFINITE);
    HWND slider = tovrin->control(滑块条2);
    SendMessageW(slider, TBM_SETPOS, TRUE, 126);
    SendMessageW(slider, WM_KEYDOWN, VK_LEFT, 0);
    ASSERT_TRUE(PumpUntil([&] { return host.InStyleChange(); })) << "the layered style was not asked";
    SendMessageW(tovrin->control(按钮1), BM_CLICK, 0, 0);  // the hotkey
    ASSERT_TRUE(IsWindowVisible(window)) << "the hide overtook the call before it";

    // Lets the program go as soon as the ending has begun, from a thread of its own: the
    // test's thread is busy choosing from the tray menu.
    HWND main = tovrin->mainWindow();
    std::thread letGo;
    if (c.letGoDuringTheEnding) {
      letGo = std::thread([&host, main] {
        const ULONGLONG deadline = GetTickCount64() + 20000;
        while (!GetPropW(main, L"Tovrin.Ending") && IsWindow(main) && GetTickCount64() < deadline) Sleep(1);
        host.SlowStyleChanges(0);
      });
    } else {
      host.SlowStyleChanges(0);
      ASSERT_TRUE(host.Settle());
      ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(window); })) << "the hide did not land";
      EXPECT_TRUE(HiddenByTovrin(window)) << "hidden with no record of the hide";
    }

    tovrin = End(std::move(tovrin), kQuit);
    if (letGo.joinable()) letGo.join();
    ASSERT_TRUE(host.Settle());
    // What the ending could not give back in time, the next start does.
    TovrinProcess next;
    ASSERT_TRUE(next.mainWindow());
    EXPECT_TRUE(PumpUntil([&] { return LooksOf(window) == before; })) << LooksOf(window) << " for " << before;
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(window) == 0; }));
  }
}

// Windows made see-through by the slider, two of whose programs take seconds over taking
// the layering off: the ending waits for no program before it shows and makes opaque
// what it can, and waits for the others all at once, so that the two cost only their own
// windows, which keep their records for the next start.
TEST(GiveBack, OneStuckProgramCostsTheEndingOnlyItsOwnWindow) {
  WindowHost stuckA(L"stuck A"), stuckB(L"stuck B"), healthyC(L"healthy C"), healthyD(L"healthy D");
  const HWND stuck[] = {stuckA.topmost, stuckB.topmost};
  const HWND healthy[] = {healthyC.main, healthyC.tool, healthyC.second, healthyD.main, healthyD.tool, healthyD.second};
  std::vector<std::pair<HWND, Looks>> before;
  for (HWND window : healthy) before.push_back({window, LooksOf(window)});
  for (HWND window : stuck) before.push_back({window, LooksOf(window)});

  auto tovrin = std::make_unique<TovrinProcess>();
  ASSERT_TRUE(tovrin->mainWindow());
  for (const auto& [window, looks] : before) {
    Designate(*tovrin, nullptr, window);
    ASSERT_NO_FATAL_FAILURE(MakeSeeThrough(*tovrin, window, 125));
  }
  // The stuck windows first in the order of the desktop, as a walk of it would meet them.
  for (HWND window : {stuck[1], stuck[0]})
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  stuckA.SlowStyleChanges(INFINITE);
  stuckB.SlowStyleChanges(INFINITE);

  tovrin = End(std::move(tovrin), kQuit);
  for (const WindowHost* host : {&healthyC, &healthyD}) ASSERT_TRUE(host->Settle());
  for (HWND window : healthy) {
    const auto& looks = std::find_if(before.begin(), before.end(), [&](auto& b) { return b.first == window; })->second;
    EXPECT_TRUE(PumpUntil([&] { return LooksOf(window) == looks; })) << LooksOf(window) << " for " << looks;
    EXPECT_EQ(RecordOwnerOf(window), 0u);
  }
  for (HWND window : stuck) {
    EXPECT_EQ(LayeredAlpha(window), 255) << "left see-through while its program was stuck";
    EXPECT_NE(RecordOwnerOf(window), 0u) << "nothing left for the next start";
  }

  stuckA.SlowStyleChanges(0);
  stuckB.SlowStyleChanges(0);
  TovrinProcess next;
  ASSERT_TRUE(next.mainWindow());
  for (const auto& [window, looks] : before) {
    EXPECT_TRUE(PumpUntil([&, w = window, l = looks] { return LooksOf(w) == l; })) << LooksOf(window) << " for " << looks;
    EXPECT_TRUE(PumpUntil([&, w = window] { return RecordOwnerOf(w) == 0; }));
  }
}

// The ending comes while the switch waits for window 1's busy program: once it answers,
// the switch changes nothing more. Were it to go on, window 1 would be made layered at
// alpha 0 by a call that lands after the program has gone.
TEST(GiveBack, AnEndingWhileTheSwitchWaitsChangesNothingMore) {
  for (const Ending* ending : {&kSessionEndsIt, &kQuit}) {
    SCOPED_TRACE(ending->how);
    WindowHost one(L"window 1 busy"), two(L"window 2");
    const Looks before = LooksOf(one.main);
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    Designate(*tovrin, one.main, two.main);
    one.SlowStyleChanges(1500);  // a style change asked of it would land long after
    one.Hang(900);
    PostMessageW(tovrin->mainWindow(), WM_HOTKEY, kSwitchHotkeyId, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(two.main); })) << "the switch began";

    tovrin = End(std::move(tovrin), *ending);
    ASSERT_TRUE(PumpUntil([&] { return one.Answers() && !one.InStyleChange(); }, 10000));
    ASSERT_TRUE(one.Settle());
    EXPECT_EQ(LooksOf(one.main), before);
    EXPECT_FALSE(IsZoomed(one.main));
    EXPECT_EQ(RecordOwnerOf(one.main), 0u);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(two.main) != FALSE; }));
  }
}

}  // namespace
