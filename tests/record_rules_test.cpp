// The record Tovrin keeps on another program's window decides what every ending gives
// back, so each part of it must stand exactly as long as a change of Tovrin's is what
// keeps the window so: a hide stays recorded while Tovrin's hide keeps the window hidden,
// and goes once the window's own program has shown it; the part on the topmost band goes
// once Tovrin's own moves have landed and the window is as it was; and the ending serves
// every window whose program answers, changing nothing more once it has begun. Each test
// follows windows of another program from the user's presses to the ending, and looks at
// them after the program has gone.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "core/controls.h"
#include "core/window_record.h"
#include "platform/handle_value.h"
#include "tests/support/hotkey_test_support.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

void Designate(const TovrinProcess& tovrin, HWND one, HWND two) {
  SetControlText(tovrin.control(编辑框1), one ? std::to_wstring(HandleValue(one)) : L"");
  SetControlText(tovrin.control(编辑框4), std::to_wstring(HandleValue(two)));
}

// The hotkey then only hides window 2.
void OnlyHides(const TovrinProcess& tovrin) {
  SendMessageW(tovrin.control(选择框1), BM_SETCHECK, BST_UNCHECKED, 0);
}

// A button of the main window, as the user clicks it; returns once it is handled. 按钮1
// does what the hotkey does, 显示窗口 what Ctrl+1 does.
void Click(const TovrinProcess& tovrin, int button) { SendMessageW(tovrin.control(button), BM_CLICK, 0, 0); }

// The user drags window 2's transparency slider to that opacity, one step to go; returns
// once the slider has been handled, whether or not the window's program took the style.
void DragTransparencyTo(const TovrinProcess& tovrin, int alpha) {
  HWND slider = tovrin.control(滑块条2);
  SendMessageW(slider, TBM_SETPOS, TRUE, alpha + 1);
  SendMessageW(slider, WM_KEYDOWN, VK_LEFT, 0);
}

void Quit(const TovrinProcess& tovrin) {
  ASSERT_TRUE(ChooseFromTrayMenu(tovrin.mainWindow(), kTrayMenuQuit));
  ASSERT_NE(tovrin.WaitForExit(), STILL_ACTIVE);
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

// ---- A hide's record: it stands while Tovrin's hide keeps the window hidden ----

// Window 2, hidden by the hotkey, is asked by Ctrl+1 to come back and by the hotkey to go
// again while its program takes no message. The program then takes the show and the hide
// in that order, and the window ends hidden, as the last press asked: Tovrin's hide keeps
// it so, whatever the program did with the show in between (laid itself out for a
// while, or had it reported as Windows reports every show). So the record of that hide
// stays, and the ending shows the window again.
TEST(RecordRules, AHideAskedAgainBehindCtrlOnesShowKeepsItsRecord) {
  const struct {
    const char* name;
    std::function<void(const WindowHost&)> program;
  } cases[] = {
      {"the program lays itself out for 400 ms once shown", [](const WindowHost& h) { h.LayOutOnShow(400); }},
      {"the show reported as Windows reports every show", [](const WindowHost& h) { h.ReportEveryShow(); }},
      // The window stays visible, the show reported, for as long as a look takes to come.
      {"the show reported, then 400 ms of laying out before the hide",
       [](const WindowHost& h) {
         h.ReportEveryShow();
         h.LayOutOnShow(400);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowHost host(L"shown and hidden again while busy");
    HWND window = host.second;
    TovrinProcess tovrin;
    ASSERT_TRUE(tovrin.mainWindow());
    Designate(tovrin, nullptr, window);
    OnlyHides(tovrin);
    Click(tovrin, 按钮1);
    ASSERT_TRUE(host.Settle());
    ASSERT_FALSE(IsWindowVisible(window));
    c.program(host);

    host.Hang(1500);
    Click(tovrin, 显示窗口);  // Ctrl+1
    Click(tovrin, 按钮1);     // and the hotkey again
    ASSERT_FALSE(IsWindowVisible(window)) << "the show landed while its program was busy";
    ASSERT_TRUE(PumpUntil([&] { return host.Answers(); }, 10000));
    ASSERT_TRUE(host.Settle());
    ASSERT_FALSE(IsWindowVisible(window)) << "the last press asked for it hidden";
    EXPECT_TRUE(HiddenByTovrin(window)) << "hidden by Tovrin's hide, with no record of it";

    ASSERT_NO_FATAL_FAILURE(Quit(tovrin));
    ASSERT_TRUE(host.Settle());
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; })) << "left hidden for good";
    EXPECT_EQ(RecordOwnerOf(window), 0u);
  }
}

// Window 2's program is busy when the hotkey hides it. Once it takes the hide, it shows
// the window again at once, and a second later hides it itself: from the show on, the
// window is its program's business, and the program's own hide is not Tovrin's to undo.
// The show goes unreported, as under Wine, or is reported as Windows reports every show:
// with the case above, only a show that lands after Tovrin's hide counts.
TEST(RecordRules, AWindowItsProgramShowsAgainAsTheHideLandsIsItsProgramsBusiness) {
  const struct {
    const char* name;
    bool reported;
  } cases[] = {{"the show unreported, as under Wine", false}, {"the show reported as Windows reports it", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowHost host(L"shown again as the hide lands");
    HWND window = host.second;
    TovrinProcess tovrin;
    ASSERT_TRUE(tovrin.mainWindow());
    Designate(tovrin, nullptr, window);
    OnlyHides(tovrin);
    host.ShowAgainOnceHidden(window, 1000);
    if (c.reported) host.ReportEveryShow();

    host.Hang(600);
    Click(tovrin, 按钮1);
    ASSERT_TRUE(IsWindowVisible(window)) << "the hide landed while its program was busy";
    ASSERT_TRUE(PumpUntil([&] { return !host.ShowingAgain(); }, 10000))
        << "the program did not take the hide, show the window again and hide it itself";
    ASSERT_TRUE(host.Settle());
    ASSERT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(HiddenByTovrin(window)) << "its program's own hide on record as Tovrin's";

    ASSERT_NO_FATAL_FAILURE(Quit(tovrin));
    ASSERT_TRUE(host.Settle());
    EXPECT_FALSE(IsWindowVisible(window)) << "shown by Tovrin against its program's will";
    EXPECT_EQ(RecordOwnerOf(window), 0u);
  }
}

// The ways the program ends that the hides below go through: by itself, or killed, and
// then the next start gives back what it left.
struct Ending {
  const char* how;
  bool killed;
};
constexpr Ending kQuitting{"退出程序", false}, kKilled{"killed, then started again", true};

// Ends the program that way; with a kill, the next start runs until the caller's scope
// ends.
void EndThatWay(std::unique_ptr<TovrinProcess>& tovrin, const Ending& ending) {
  if (!ending.killed) {
    ASSERT_NO_FATAL_FAILURE(Quit(*tovrin));
    return;
  }
  tovrin->Kill();
  ASSERT_NE(tovrin->WaitForExit(), STILL_ACTIVE);
  tovrin = std::make_unique<TovrinProcess>();
  ASSERT_TRUE(tovrin->mainWindow());
}

// The slider asks window 2's program for the layered style while that program is busy in
// a style change, answering what is sent to it; the hotkey's hide queues behind that
// call, and has not been asked of the program yet. Meanwhile the looks at the window go
// on for a second, and its program may hide and show it itself. None of it says anything
// of the hide still to come: once the program is let go, it takes the style and then the
// hide, and the window is hidden by Tovrin's hide, which keeps its record. The ending, or
// the start after a kill, shows it again.
TEST(RecordRules, AHideStillQueuedBehindAStuckCallKeepsItsRecordWhateverTheLooksSee) {
  using Show = WindowHost::Show;
  const struct {
    const char* meanwhile;
    std::function<void(const WindowHost&, HWND)> program;
    const Ending& ending;
  } cases[] = {
      {"nothing more", [](const WindowHost&, HWND) {}, kQuitting},
      {"its program hides the window and shows it again, unreported as under Wine",
       [](const WindowHost& h, HWND w) {
         ASSERT_TRUE(h.ShowByItsProgram(w, Show::kHide, false));
         PumpFor(600);  // seen hidden by a look
         ASSERT_TRUE(h.ShowByItsProgram(w, Show::kShow, false));
       },
       kKilled},
      {"its program hides the window and shows it again, the show reported as Windows reports it",
       [](const WindowHost& h, HWND w) {
         ASSERT_TRUE(h.ShowByItsProgram(w, Show::kHide, false));
         PumpFor(600);
         ASSERT_TRUE(h.ShowByItsProgram(w, Show::kShow, true));
       },
       kQuitting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.meanwhile << ", " << c.ending.how);
    WindowHost host(L"hide queued behind a stuck call");
    HWND window = host.second;
    const Looks before = LooksOf(window);
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    Designate(*tovrin, nullptr, window);
    OnlyHides(*tovrin);
    host.SlowStyleChanges(INFINITE);
    DragTransparencyTo(*tovrin, 125);
    ASSERT_TRUE(PumpUntil([&] { return host.InStyleChange(); })) << "the layered style was not asked";
    Click(*tovrin, 按钮1);
    ASSERT_TRUE(IsWindowVisible(window)) << "the hide overtook the call before it";

    PumpFor(1000);  // four looks and more, the hide still queued
    ASSERT_NO_FATAL_FAILURE(c.program(host, window));
    PumpFor(600);
    ASSERT_TRUE(host.InStyleChange());
    ASSERT_TRUE(IsWindowVisible(window));

    host.SlowStyleChanges(0);
    ASSERT_TRUE(host.Settle());
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(window); })) << "the hide did not land";
    PumpFor(600);  // the looks at the window now hidden
    EXPECT_TRUE(HiddenByTovrin(window)) << "hidden by Tovrin's hide, with no record of it";

    ASSERT_NO_FATAL_FAILURE(EndThatWay(tovrin, c.ending));
    ASSERT_TRUE(host.Settle());
    EXPECT_TRUE(PumpUntil([&] { return LooksOf(window) == before; })) << LooksOf(window) << " for " << before;
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(window) == 0; }));
  }
}

// The hotkey comes while window 2's program is bringing the window up itself, laying it
// out in WM_SHOWWINDOW before it is visible: the window looks hidden, by its program, and
// no hide of it is recorded. A hide asked then would reach the program after its own
// show and leave the window hidden with no record; whatever Tovrin does, a window it
// leaves hidden carries the record of it, and after the ending (or the start that
// follows a kill) the window its program showed is shown.
TEST(RecordRules, AWindowItsProgramIsStillBringingUpIsNotHiddenWithoutARecord) {
  for (const Ending* ending : {&kQuitting, &kKilled}) {
    SCOPED_TRACE(ending->how);
    WindowHost host(L"being brought up by its program");
    HWND window = host.second;
    ASSERT_TRUE(host.ShowByItsProgram(window, WindowHost::Show::kHide, false));
    auto tovrin = std::make_unique<TovrinProcess>();
    ASSERT_TRUE(tovrin->mainWindow());
    Designate(*tovrin, nullptr, window);
    OnlyHides(*tovrin);
    ASSERT_TRUE(host.ShowSlowlyByItsProgram(window, 1500)) << "its program did not begin to show the window";
    ASSERT_FALSE(IsWindowVisible(window));

    Click(*tovrin, 按钮1);
    ASSERT_TRUE(PumpUntil([&] { return host.Answers(); }, 10000));
    ASSERT_TRUE(host.Settle());
    PumpFor(600);  // the looks, if any
    if (!IsWindowVisible(window)) {
      EXPECT_TRUE(HiddenByTovrin(window)) << "hidden by Tovrin's hide, with no record of it";
    }

    ASSERT_NO_FATAL_FAILURE(EndThatWay(tovrin, *ending));
    ASSERT_TRUE(host.Settle());
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; })) << "left hidden for good";
    EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(window) == 0; }));
  }
}

// ---- The topmost band: Tovrin's moves settle once they have landed ----

// The slider makes window 2 see-through while its program spends 1.5 s in that style
// change, and Ctrl+1 meanwhile brings the window to the front, through the topmost band
// and back among the ordinary windows: its moves queue behind the style change. Once
// everything has landed the window is where it was, out of the band, and the record of
// the band has nothing left to give back. Later its own program puts it on top, and
// there it stays after Tovrin has gone.
TEST(RecordRules, TopmostBandLeftAsItWasByMovesThatLandedLateIsNotGivenBack) {
  WindowHost host(L"put on top by its own program");
  HWND window = host.second;
  ASSERT_FALSE(IsTopmost(window));
  TovrinProcess tovrin;
  ASSERT_TRUE(tovrin.mainWindow());
  Designate(tovrin, host.main, window);

  host.SlowStyleChanges(1500);
  DragTransparencyTo(tovrin, 125);
  ASSERT_TRUE(PumpUntil([&] { return host.InStyleChange(); })) << "the layered style was not asked";
  Click(tovrin, 显示窗口);  // Ctrl+1
  ASSERT_TRUE(PumpUntil([&] { return !host.InStyleChange(); }, 10000));
  host.SlowStyleChanges(0);
  ASSERT_TRUE(host.Settle());
  // The style, then Ctrl+1's moves: to the front through the band, and out of it again.
  ASSERT_TRUE(PumpUntil([&] { return LayeredAlpha(window) == 125 && GetForegroundWindow() == window; }))
      << "Ctrl+1's moves did not land";
  ASSERT_TRUE(host.Settle());
  ASSERT_FALSE(IsTopmost(window)) << "left in the topmost band";
  EXPECT_TRUE(PumpUntil([&] { return GetPropW(window, L"Tovrin.WasTopmost") == nullptr; }))
      << "the window is out of the band as it was, and its record of the band stays";

  ASSERT_TRUE(host.PutOnTopByItsProgram(window));
  ASSERT_TRUE(IsTopmost(window));
  ASSERT_NO_FATAL_FAILURE(Quit(tovrin));
  ASSERT_TRUE(host.Settle());
  EXPECT_TRUE(IsTopmost(window)) << "taken out of the topmost band, which Tovrin never put it in";
  EXPECT_TRUE(PumpUntil([&] { return LayeredAlpha(window) == -1; })) << "the slider's layering not given back";
}

// ---- The ending: every window served, nothing changed once it has begun ----

void Crash(const TovrinProcess& tovrin) {
  // A thread started where no code is: an access violation nothing in the program handles.
  auto nowhere = reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<uintptr_t>(0x10));
  HANDLE thread = CreateRemoteThread(tovrin.process(), nullptr, 0, nowhere, nullptr, 0, nullptr);
  if (thread) CloseHandle(thread);
}

// Five windows, each made see-through by the slider while it was window 2. At the
// ending, the programs of four of them are stuck in the style change that takes the
// layering off, and never come back; the fifth's program answers at once. However many
// programs are stuck, each costs only its own window: the fifth is given back by the
// ending itself, not left layered for the next start.
TEST(RecordRules, TheEndingGivesBackTheWindowWhoseProgramAnswersWhateverTheStuckOnes) {
  const struct {
    const char* how;
    std::function<void(const TovrinProcess&)> end;
  } endings[] = {
      {"退出程序", [](const TovrinProcess& t) { EXPECT_TRUE(ChooseFromTrayMenu(t.mainWindow(), kTrayMenuQuit)); }},
      {"the session's end",
       [](const TovrinProcess& t) {
         DWORD_PTR result = 0;
         EXPECT_TRUE(SendMessageTimeoutW(t.mainWindow(), WM_ENDSESSION, TRUE, 0, 0, 10000, &result));
       }},
      {"a crash", Crash},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.how);
    WindowHost stuck(L"four stuck"), answering(L"answers at once");
    const HWND stuckWindows[] = {stuck.main, stuck.second, stuck.tool, stuck.topmost};
    HWND fifth = answering.second;
    const Looks before = LooksOf(fifth);
    TovrinProcess tovrin;
    ASSERT_TRUE(tovrin.mainWindow());
    // The fifth last, as the ending meets them.
    for (HWND window : stuckWindows) {
      Designate(tovrin, nullptr, window);
      DragTransparencyTo(tovrin, 125);
      ASSERT_TRUE(PumpUntil([&] { return LayeredAlpha(window) == 125; }));
    }
    Designate(tovrin, nullptr, fifth);
    DragTransparencyTo(tovrin, 125);
    ASSERT_TRUE(PumpUntil([&] { return LayeredAlpha(fifth) == 125; }));
    stuck.SlowStyleChanges(INFINITE);

    ending.end(tovrin);
    EXPECT_NE(tovrin.WaitForExit(), STILL_ACTIVE) << "still running while four programs are stuck";
    tovrin.Kill();
    ASSERT_TRUE(answering.Settle());
    EXPECT_TRUE(PumpUntil([&] { return LooksOf(fifth) == before; }))
        << LooksOf(fifth) << " for " << before << ": not given back by the ending";
    EXPECT_EQ(RecordOwnerOf(fifth), 0u) << "left for the next start";
    stuck.SlowStyleChanges(0);
  }
}

// WM_QUIT from another program in the middle of a fade of 300 steps ends the program, and
// the fade with it: window 1's opacity changes no more but for the give-back, which makes
// it as it was. Its opacity is sampled for a second and a half after the post; a step or
// two may be on the way as it comes.
TEST(RecordRules, WMQuitInTheMiddleOfAFadeEndsTheFadeThere) {
  constexpr int kStepsUnderWay = 2;
  WindowHost host(L"fading in when told to quit");
  HWND one = host.second;
  const Looks before = LooksOf(one);
  TovrinProcess tovrin;
  ASSERT_TRUE(tovrin.mainWindow());
  Designate(tovrin, one, host.main);
  SendMessageW(tovrin.control(滑块条1), TBM_SETPOS, TRUE, 300);
  PostMessageW(tovrin.control(按钮1), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] {
    const int alpha = LayeredAlpha(one);
    return alpha > 0 && alpha < 150;
  })) << "the fade is under way";

  PostMessageW(tovrin.mainWindow(), WM_QUIT, 0, 0);
  int fadeSteps = 0, last = LayeredAlpha(one);
  const ULONGLONG sampledUntil = GetTickCount64() + 1500;
  while (GetTickCount64() < sampledUntil) {
    PumpFor(10);
    // Opaque or no longer layered is the give-back; anything else is a step of the fade.
    const int alpha = LayeredAlpha(one);
    if (alpha != last && alpha >= 0 && alpha < 255) ++fadeSteps;
    last = alpha;
  }
  EXPECT_LE(fadeSteps, kStepsUnderWay) << "window 1 faded on after WM_QUIT";
  EXPECT_NE(tovrin.WaitForExit(), STILL_ACTIVE);
  ASSERT_TRUE(host.Settle());
  EXPECT_TRUE(PumpUntil([&] { return LooksOf(one) == before; })) << LooksOf(one) << " for " << before;
  EXPECT_EQ(RecordOwnerOf(one), 0u);
}

}  // namespace
