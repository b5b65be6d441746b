// Window 1's own windows and the topmost band. Windows moves a window's owned windows
// with it: into the topmost band, and out of it (SetWindowPos: "When a topmost window is
// made non-topmost, its owners and its owned windows are also made non-topmost"). A
// palette or mini-player that window 1's program keeps on top would lose that for good
// when the switch takes window 1 out of the band again, and one it keeps among the
// ordinary windows would be left on top by an ending in the middle of a switch. Wine
// moves owned windows into the band with their owner, and not out: the host's program
// takes them out itself, as Windows would.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "core/controls.h"
#include "core/window_record.h"
#include "platform/handle_value.h"
#include "tests/support/hotkey_test_support.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

enum class Ending { kNone, kQuit, kKilledAndStartedAgain };

// How many windows owner owns in the topmost band stand above the window: its program's
// windows are met in that order.
int OwnedOnTopAbove(HWND window, HWND owner) {
  int above = 0;
  for (HWND up = GetWindow(window, GW_HWNDPREV); up; up = GetWindow(up, GW_HWNDPREV))
    above += IsTopmost(up) && GetWindow(up, GW_OWNER) == owner;
  return above;
}

void StartSwitch(const TovrinProcess& tovrin, HWND one, HWND two, int steps) {
  SetControlText(tovrin.control(编辑框1), std::to_wstring(HandleValue(one)));
  SetControlText(tovrin.control(编辑框4), std::to_wstring(HandleValue(two)));
  SendMessageW(tovrin.control(滑块条1), TBM_SETPOS, TRUE, steps);
  PostMessageW(tovrin.control(按钮1), BM_CLICK, 0, 0);
}

TEST(OwnedTopmost, WindowOnesOwnedWindowsKeepTheirPlaceThroughASwitchAndItsEndings) {
  // Tooltips: hidden windows window 1 owns in the topmost band, made after the palette and
  // so above it, more than the record keeps.
  const struct {
    const char* situation;
    bool ownedOnTop;
    Ending ending;
    int tooltips;
    bool secondPalette = false;  // a second owned window on top, above the first
  } cases[] = {
      {"owned window on top, the switch runs to its end", true, Ending::kNone, 0},
      {"owned window not on top, the switch runs to its end", false, Ending::kNone, 0},
      {"owned window on top, Tovrin quits during the fade", true, Ending::kQuit, 0},
      {"owned window not on top, Tovrin quits during the fade", false, Ending::kQuit, 0},
      {"owned window on top, Tovrin killed during the fade and started again", true,
       Ending::kKilledAndStartedAgain, 0},
      {"owned window on top beside many tooltips, the switch runs to its end", true, Ending::kNone, 10},
      {"owned window on top beside many tooltips, Tovrin quits during the fade", true, Ending::kQuit, 10},
      {"owned window on top below another, the switch runs to its end", true, Ending::kNone, 0, true},
      {"owned window on top below another, Tovrin quits during the fade", true, Ending::kQuit, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    WindowHost host(L"owns a palette");
    host.OwnedWindowsFollowOutOfTheBand();
    ASSERT_TRUE(host.Settle());
    if (c.ownedOnTop) {
      ASSERT_TRUE(host.PutOnTopByItsProgram(host.owned));
    }
    if (c.tooltips) {
      ASSERT_TRUE(host.MakeOwnedOnTop(host.main, c.tooltips, false));
      ASSERT_GE(OwnedOnTopAbove(host.owned, host.main), 8) << "the tooltips are not ahead of the palette";
    }
    if (c.secondPalette) {
      ASSERT_TRUE(host.MakeOwnedOnTop(host.main, 1, true));
      // Waited for: once on a loaded machine the order read at once was not yet the
      // one the new window was made in.
      ASSERT_TRUE(PumpUntil([&] { return OwnedOnTopAbove(host.owned, host.main) == 1; }))
          << "the second palette is not above the first";
    }
    ASSERT_EQ(IsTopmost(host.owned), c.ownedOnTop);
    {
      TovrinProcess tovrin;
      ASSERT_TRUE(tovrin.mainWindow());
      StartSwitch(tovrin, host.main, host.second, c.ending == Ending::kNone ? 3 : 300);
      ASSERT_TRUE(PumpUntil([&] { return IsTopmost(host.main); })) << "window 1 never went on top";
      if (c.ending == Ending::kNone) {
        EXPECT_TRUE(PumpUntil([&] {
          return IsZoomed(host.main) && !IsTopmost(host.main) && LayeredAlpha(host.main) == -1 &&
                 RecordOwnerOf(host.main) == 0;
        })) << "the switch did not end as it should";
      } else {
        ASSERT_TRUE(PumpUntil([&] {
          const int alpha = LayeredAlpha(host.main);
          return alpha > 0 && alpha < 150;
        })) << "the fade is under way";
        if (c.ending == Ending::kQuit) {
          PostMessageW(tovrin.mainWindow(), WM_QUIT, 0, 0);
          EXPECT_NE(tovrin.WaitForExit(), STILL_ACTIVE);
        } else {
          tovrin.Kill();
        }
      }
    }
    if (c.ending == Ending::kKilledAndStartedAgain) {
      TovrinProcess next;  // gives back what the killed one left
      ASSERT_TRUE(next.mainWindow());
      ASSERT_TRUE(host.Settle());
      EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(host.main) == 0 && !IsTopmost(host.main); }));
      EXPECT_TRUE(PumpUntil([&] { return IsTopmost(host.owned) == c.ownedOnTop; }))
          << (c.ownedOnTop ? "taken out of the topmost band for good" : "left in the topmost band");
      EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(host.owned) == 0; }));
      continue;
    }
    ASSERT_TRUE(host.Settle());
    EXPECT_FALSE(IsTopmost(host.main));
    EXPECT_TRUE(PumpUntil([&] { return IsTopmost(host.owned) == c.ownedOnTop; }))
        << (c.ownedOnTop ? "taken out of the topmost band for good" : "left in the topmost band");
    EXPECT_EQ(RecordOwnerOf(host.owned), 0u);
    if (c.ending == Ending::kQuit && RecordOwnerOf(host.main) != 0) {
      // The ending is bounded: a program that had not taken the style change back by then
      // (a loaded machine) keeps the record, its window opaque, for the next start.
      const int alpha = LayeredAlpha(host.main);
      EXPECT_TRUE(alpha == 255 || alpha == -1) << "left unseen, alpha " << alpha;
      TovrinProcess next;
      ASSERT_TRUE(next.mainWindow());
      EXPECT_TRUE(PumpUntil([&] { return RecordOwnerOf(host.main) == 0 && LayeredAlpha(host.main) == -1; }))
          << "not given back by the next start";
    }
    EXPECT_EQ(RecordOwnerOf(host.main), 0u);
    if (c.secondPalette) {
      EXPECT_EQ(OwnedOnTopAbove(host.owned, host.main), 1) << "the two palettes swapped places";
    }
  }
}

}  // namespace
