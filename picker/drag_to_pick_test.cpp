// Dragging a picker onto another program's window with the real mouse: inside this
// process on the real main window, where the timers, the capture and the frame state
// can be watched, and on the running tovrin.exe, as a user does it.
#include "picker/drag_to_pick.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/controls.h"
#include "picker/frame.h"
#include "picker/picker_win32.h"
#include "platform/gbk.h"
#include "platform/handle_value.h"
#include "platform/text.h"
#include "tests/main_window_fixture.h"
#include "tests/support/picker_test_support.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

constexpr wchar_t kHostTitle[] = L"拾取目标";

std::string SlotTextOf(HWND window) { return IntToText(HandleValue(window)); }
void SetControlTextOf(HWND control, const std::wstring& text) {
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
std::wstring SlotTextOfW(HWND window) { return Widen(SlotTextOf(window)).str(); }

// A point over host's owned pop-up that no other window covers.
POINT OverOwnedPopUp(const WindowHost& host) {
  RECT r{};
  GetWindowRect(host.owned, &r);
  return {r.left + 50, r.bottom - 20};
}

// Points inside a picker box, clear of the frame band that a tick may put around it.
std::vector<POINT> InsideBox(HWND box) {
  RECT r{};
  GetWindowRect(box, &r);
  std::vector<POINT> points;
  for (LONG y = r.top + 6; y < r.bottom - 6; y += 4)
    for (LONG x = r.left + 6; x < r.right - 6; x += 4) points.push_back({x, y});
  return points;
}

class DragToPickTest : public testing::Test, public MainWindowFixture {
 protected:
  // The main window over the host's windows, as after the user clicked it.
  void BringToFront() {
    SetWindowPos(form->Window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(form->Window());
    PumpFor(50);
  }
  HWND Box(const Picker& picker) const { return form->Handle(picker.box); }
  bool Dragging(const Picker& picker) const {
    return form->TimerPeriod(picker.timer) == 100 && GetCapture() == Box(picker);
  }
  bool Idle(const Picker& picker) const { return form->TimerPeriod(picker.timer) == 0 && GetCapture() == nullptr; }
};

TEST_F(DragToPickTest, EachPickerDesignatesTheWindowDroppedOnThroughItsOwnControlsOnly) {
  WindowHost host(kHostTitle);
  BringToFront();
  const POINT target = OverOwnedPopUp(host);
  const struct {
    const char* name;
    const Picker& picker;
    const Picker& other;
  } cases[] = {{"window 1", kWindowOnePicker, kWindowTwoPicker}, {"window 2", kWindowTwoPicker, kWindowOnePicker}};
  for (const auto& c : cases) {
    ASSERT_EQ(WindowFromPoint(CentreOf(Box(c.picker))), Box(c.picker)) << c.name;
    form->SetText(c.other.slot, "12345");
    form->SetText(c.other.titleBox, "other");

    LeftButton button;
    ASSERT_TRUE(button.Press(CentreOf(Box(c.picker)))) << c.name;
    ASSERT_TRUE(PumpUntil([&] { return Dragging(c.picker); })) << c.name;
    ASSERT_TRUE(MovePointerTo(target)) << c.name;
    // The owned pop-up is designated itself; its title box shows its owner's title.
    EXPECT_TRUE(PumpUntil([&] { return form->Text(c.picker.slot) == SlotTextOf(host.owned); })) << c.name;
    EXPECT_EQ(Widen(form->Text(c.picker.titleBox)).str(), kHostTitle) << c.name;
    EXPECT_EQ(form->TimerPeriod(c.other.timer), 0) << c.name;
    button.Release(target);

    EXPECT_TRUE(PumpUntil([&] { return Idle(c.picker); })) << c.name;
    EXPECT_FALSE(frameDrawn) << c.name;
    EXPECT_EQ(form->Text(c.picker.slot), SlotTextOf(host.owned)) << c.name;
    EXPECT_EQ(form->Text(c.other.slot), "12345") << c.name;
    EXPECT_EQ(form->Text(c.other.titleBox), "other") << c.name;
  }
}

// Dispatches this thread's messages until count left-button messages have reached
// window; those messages, in order.
std::vector<UINT> DispatchButtonMessages(HWND window, size_t count) {
  std::vector<UINT> seen;
  PumpUntil([&] {
    MSG msg;
    while (seen.size() < count && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == window && msg.message >= WM_LBUTTONDOWN && msg.message <= WM_LBUTTONDBLCLK)
        seen.push_back(msg.message);
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    return seen.size() == count;
  });
  return seen;
}

TEST_F(DragToPickTest, QuickSecondPressIsADoubleClickThatStartsNoDrag) {
  const Picker& picker = kWindowOnePicker;
  BringToFront();
  LeftButton button;
  ASSERT_TRUE(button.Press(CentreOf(Box(picker)), 1));
  EXPECT_EQ(DispatchButtonMessages(Box(picker), 3),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}));
  EXPECT_TRUE(Idle(picker)) << "the button is still down, and no drag runs";
  PumpFor(300);
  EXPECT_EQ(form->Text(picker.slot), "") << "no tick";
  button.Release(CentreOf(Box(picker)));
  EXPECT_EQ(DispatchButtonMessages(Box(picker), 1), std::vector<UINT>{WM_LBUTTONUP});
  EXPECT_TRUE(Idle(picker));
}

TEST_F(DragToPickTest, CaptureTakenAwayMidDragEndsTheDragKeepingTheLastSample) {
  const Picker& picker = kWindowOnePicker;
  PaintedHost host(kHostTitle);
  BringToFront();
  const POINT target = OverOwnedPopUp(host);
  RECT owned{};
  GetWindowRect(host.owned, &owned);
  const std::vector<POINT> band = FrameBandProbes(owned), box = InsideBox(Box(picker));
  const std::vector<COLORREF> boxAtRest = ScreenPixels(box);

  const struct {
    const char* how;
    void (*takeAway)(HWND other);
    bool goesToOther;
  } cases[] = {
      {"another window takes it", [](HWND other) { SetCapture(other); }, true},
      {"it is released", [](HWND) { ReleaseCapture(); }, false},
  };
  const POINT centre = CentreOf(Box(picker));
  int shift = -8;  // each press elsewhere in the box, or the system sees a double click
  for (const auto& c : cases) {
    const POINT grip = {centre.x + (shift += 8), centre.y};
    const std::vector<COLORREF> bandBefore = ScreenPixels(band);
    LeftButton button;
    ASSERT_TRUE(button.Press(grip)) << c.how;
    ASSERT_TRUE(PumpUntil([&] { return Dragging(picker); })) << c.how;
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(box) != boxAtRest; })) << c.how << ": the box empties";
    ASSERT_TRUE(MovePointerTo(target)) << c.how;
    const std::string sample = SlotTextOf(host.owned);
    ASSERT_TRUE(PumpUntil([&] {
      return form->Text(picker.slot) == sample && lastFramedWindow == static_cast<uint32_t>(HandleValue(host.owned)) &&
             frameDrawn;
    })) << c.how;
    ASSERT_EQ(ScreenPixels(band), Inverted(bandBefore)) << c.how << ": the frame is up";
    const std::string title = form->Text(picker.titleBox);

    c.takeAway(form->Window());
    EXPECT_EQ(form->TimerPeriod(picker.timer), 0) << c.how;
    EXPECT_FALSE(frameDrawn) << c.how;
    EXPECT_EQ(ScreenPixels(band), bandBefore) << c.how << ": the frame is down";
    EXPECT_EQ(GetCapture(), c.goesToOther ? form->Window() : nullptr) << c.how << ": the capture stays where it went";
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(box) == boxAtRest; })) << c.how << ": the picture is back";

    // No tick follows the pointer any more, and the release that comes at last, over
    // the box, changes nothing.
    ASSERT_TRUE(MovePointerTo(CentreOf(host.child))) << c.how;
    PumpFor(300);
    ReleaseCapture();
    button.Release(grip);
    EXPECT_EQ(DispatchButtonMessages(Box(picker), 1), std::vector<UINT>{WM_LBUTTONUP}) << c.how;
    EXPECT_TRUE(Idle(picker)) << c.how;
    EXPECT_FALSE(frameDrawn) << c.how;
    EXPECT_EQ(form->Text(picker.slot), sample) << c.how;
    EXPECT_EQ(form->Text(picker.titleBox), title) << c.how;
    EXPECT_EQ(ScreenPixels(band), bandBefore) << c.how;
    EXPECT_EQ(ScreenPixels(box), boxAtRest) << c.how;
  }
}

TEST_F(DragToPickTest, IdlePickerLosingACaptureLeavesEverythingAsItWas) {
  WindowHost host(kHostTitle);
  HighlightWindow(nullptr, true);
  HighlightWindow(host.main);  // a frame of the other picker's drag, say
  form->SetText(kWindowOnePicker.slot, "777");
  SetCapture(Box(kWindowOnePicker));
  SetCapture(form->Window());
  EXPECT_TRUE(frameDrawn);
  EXPECT_EQ(GetCapture(), form->Window());
  EXPECT_EQ(form->TimerPeriod(kWindowOnePicker.timer), 0);
  EXPECT_EQ(form->Text(kWindowOnePicker.slot), "777");
  ReleaseCapture();
  HighlightWindow(nullptr, true);
}

// tovrin.exe seen from outside: the text of its controls, the capture of its thread.
class TovrinPickerTest : public testing::Test {
 protected:
  // Drags picker box onto the point, holding the button there until the slot shows
  // the window under it; true if the drag started, designated it and ended.
  bool Drag(HWND box, HWND slot, POINT onto, HWND expected) {
    LeftButton button;
    if (!button.Press(CentreOf(box))) return false;
    if (!PumpUntil([&] { return CaptureOfThreadOf(box) == box; })) return false;
    if (!MovePointerTo(onto)) return false;
    const bool designated = PumpUntil([&] { return ControlText(slot) == SlotTextOfW(expected); });
    button.Release(onto);
    return designated && PumpUntil([&] { return CaptureOfThreadOf(box) == nullptr; });
  }
};

TEST_F(TovrinPickerTest, DraggedWindowsAreDesignatedFramedAndSwitched) {
  PaintedHost host(kHostTitle);
  TovrinProcess tovrin;  // started after the host: in front of it
  HWND box1 = tovrin.control(图片框1), box2 = tovrin.control(图片框2);
  ASSERT_EQ(WindowFromPoint(CentreOf(box1)), box1);
  ASSERT_EQ(WindowFromPoint(CentreOf(box2)), box2);
  RECT child{}, second{};
  GetWindowRect(host.child, &child);
  GetWindowRect(host.second, &second);
  const std::vector<POINT> band = FrameBandProbes(child);
  const std::vector<COLORREF> bandBefore = ScreenPixels(band);

  // Window 1 onto the edit control inside the host's main window: the slot names the
  // control, the title box the window it sits in. The frame shows around the control
  // while the button is held.
  {
    LeftButton button;
    ASSERT_TRUE(button.Press(CentreOf(box1)));
    ASSERT_TRUE(PumpUntil([&] { return CaptureOfThreadOf(box1) == box1; }));
    ASSERT_TRUE(MovePointerTo(CentreOf(host.child)));
    EXPECT_TRUE(PumpUntil([&] { return ControlText(tovrin.control(编辑框1)) == SlotTextOfW(host.child); }));
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(band) == Inverted(bandBefore); })) << "the frame blinks";
    button.Release(CentreOf(host.child));
    EXPECT_TRUE(PumpUntil([&] { return CaptureOfThreadOf(box1) == nullptr; }));
  }
  SendMessageW(tovrin.mainWindow(), WM_NULL, 0, 0);  // the release has been handled
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(band) == bandBefore; })) << "the frame came down";
  PumpFor(300);
  EXPECT_EQ(ScreenPixels(band), bandBefore) << "and stays down: the poll stopped";
  EXPECT_EQ(ControlText(tovrin.control(编辑框1)), SlotTextOfW(host.child));
  EXPECT_EQ(ControlText(tovrin.control(编辑框2)), kHostTitle);
  EXPECT_EQ(ControlText(tovrin.control(编辑框4)), L"");
  EXPECT_EQ(ControlText(tovrin.control(编辑框3)), L"");

  // Window 2 onto the host's second top-level window: only window 2's controls change.
  ASSERT_TRUE(Drag(box2, tovrin.control(编辑框4), {second.right - 20, second.top + 40}, host.second));
  EXPECT_EQ(ControlText(tovrin.control(编辑框3)), std::wstring(kHostTitle) + L" second");
  EXPECT_EQ(ControlText(tovrin.control(编辑框1)), SlotTextOfW(host.child));
  EXPECT_EQ(ControlText(tovrin.control(编辑框2)), kHostTitle);

  // The switch works on what the drags designated: window 2 hidden, the window that
  // holds the dropped-on control brought up.
  PostMessageW(tovrin.control(按钮1), BM_CLICK, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(host.second); }));
  EXPECT_TRUE(PumpUntil([&] { return LayeredAlpha(host.main) == 255 && IsZoomed(host.main); }));
}

TEST_F(TovrinPickerTest, TitleBoxShowsAWindowOwnedByAHiddenOneRatherThanItsOwner) {
  WindowHost host(kHostTitle);
  TovrinProcess tovrin;
  RECT owned{};
  GetWindowRect(host.ownedByHidden, &owned);
  ASSERT_TRUE(Drag(tovrin.control(图片框2), tovrin.control(编辑框4), {owned.right - 20, owned.top + 60},
                   host.ownedByHidden));
  EXPECT_EQ(ControlText(tovrin.control(编辑框3)), std::wstring(kHostTitle) + L" owned by hidden");
}

// A visible pop-up with a border, owned by another window, as programs' dialogs and tool
// windows are; at a place where no other window lies.
HWND MakeOwnedPopUp(HWND owner, int x, int y) {
  WNDCLASSW popUp{};
  popUp.lpfnWndProc = DefWindowProcW;
  popUp.hInstance = GetModuleHandleW(nullptr);
  popUp.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  popUp.lpszClassName = L"TovrinTestOwnedPopUp";
  RegisterClassW(&popUp);  // fails harmlessly once registered
  return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, popUp.lpszClassName, L"owned pop-up",
                         WS_POPUP | WS_BORDER | WS_VISIBLE, x, y, 220, 60, owner, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

// Windows of the shell as this test's process makes them: top-level windows of the
// shell's classes, each with a child and with a pop-up of its own, where no other window
// lies.
class ShellLikeWindows {
 public:
  ShellLikeWindows() {
    int y = 700;
    for (const wchar_t* name : {L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd", L"Progman", L"WorkerW"}) {
      WNDCLASSW shell{};
      shell.lpfnWndProc = DefWindowProcW;
      shell.hInstance = GetModuleHandleW(nullptr);
      shell.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      shell.lpszClassName = name;
      RegisterClassW(&shell);
      HWND top = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, name, L"", WS_POPUP | WS_VISIBLE, 1000, y, 220,
                                 60, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
      CreateWindowW(L"EDIT", L"shell child", WS_CHILD | WS_VISIBLE | WS_BORDER, 40, 10, 140, 40, top, nullptr,
                    GetModuleHandleW(nullptr), nullptr);
      windows.push_back({name, top});
      ownedPopUps.push_back(MakeOwnedPopUp(top, 1000, y - 280));
      y += 70;
    }
    PumpFor(200);
  }
  ~ShellLikeWindows() {
    for (HWND popUp : ownedPopUps) DestroyWindow(popUp);
    for (const auto& w : windows) DestroyWindow(w.second);
  }
  ShellLikeWindows(const ShellLikeWindows&) = delete;
  ShellLikeWindows& operator=(const ShellLikeWindows&) = delete;

  std::vector<std::pair<std::wstring, HWND>> windows;
  std::vector<HWND> ownedPopUps;  // one owned by each of them, in the same order
};

POINT TitleBarOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.left + 100, r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
}

// The band that a frame around window would invert, and whether it was ever seen
// inverted while the pointer stayed there for a few ticks.
bool FrameSeenAround(HWND window, const std::vector<COLORREF>& bandBefore, int milliseconds) {
  RECT r{};
  GetWindowRect(window, &r);
  const std::vector<POINT> band = FrameBandProbes(r);
  bool seen = false;
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  while (GetTickCount64() < end) {
    if (ScreenPixels(band) != bandBefore) seen = true;
    PumpFor(15);
  }
  return seen;
}

TEST_F(TovrinPickerTest, TheDesktopTheTaskbarAndTheProgramItselfAreNeitherFramedNorDesignated) {
  WindowHost host(kHostTitle);
  ShellLikeWindows shell;
  TovrinProcess tovrin;
  HWND box = tovrin.control(图片框1), slot = tovrin.control(编辑框1), title = tovrin.control(编辑框2);
  ASSERT_EQ(WindowFromPoint(CentreOf(box)), box);
  std::vector<std::pair<std::string, POINT>> targets = {
      {"the desktop", {1200, 60}},
      {"the program's own title bar", TitleBarOf(tovrin.mainWindow())},
      {"the program's own button", CentreOf(tovrin.control(显示窗口))},
  };
  for (const auto& [name, top] : shell.windows) targets.push_back({Narrow(name.c_str(), name.size()) + "'s child", CentreOf(GetWindow(top, GW_CHILD))});
  // A switch acts on the owner of a pop-up: the shell's window, or the program's own.
  for (size_t i = 0; i < shell.windows.size(); ++i) {
    const std::wstring& name = shell.windows[i].first;
    targets.push_back({"a pop-up owned by " + Narrow(name.c_str(), name.size()), CentreOf(shell.ownedPopUps[i])});
  }
  HWND ownedByTheProgram = MakeOwnedPopUp(tovrin.mainWindow(), 1000, 350);
  ASSERT_TRUE(ownedByTheProgram);
  targets.push_back({"a pop-up owned by the program's window", CentreOf(ownedByTheProgram)});
  // The system's own taskbar, where the display has one (Wine's virtual desktop keeps
  // its hidden).
  for (HWND bar = FindWindowExW(nullptr, nullptr, L"Shell_TrayWnd", nullptr); bar;
       bar = FindWindowExW(nullptr, bar, L"Shell_TrayWnd", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(bar, &owner);
    RECT r{};
    if (owner != GetCurrentProcessId() && IsWindowVisible(bar) && GetWindowRect(bar, &r) && r.right > r.left)
      targets.push_back({"the system's taskbar", CentreOf(bar)});
  }
  ASSERT_EQ(WindowFromPoint(targets[0].second), GetDesktopWindow()) << "nothing else lies there";

  for (const auto& [name, at] : targets) {
    SCOPED_TRACE(name);
    SetControlTextOf(slot, SlotTextOfW(host.second));
    SetControlTextOf(title, L"before the drag");
    HWND hit = WindowUnderPoint(at);
    RECT r{};
    GetWindowRect(hit, &r);
    const std::vector<COLORREF> bandBefore = ScreenPixels(FrameBandProbes(r));

    LeftButton button;
    ASSERT_TRUE(button.Press(CentreOf(box)));
    ASSERT_TRUE(PumpUntil([&] { return CaptureOfThreadOf(box) == box; }));
    ASSERT_TRUE(MovePointerTo(at));
    EXPECT_FALSE(FrameSeenAround(hit, bandBefore, 400)) << "three ticks and more over it";
    EXPECT_EQ(ControlText(slot), SlotTextOfW(host.second));
    button.Release(at);
    EXPECT_TRUE(PumpUntil([&] { return CaptureOfThreadOf(box) == nullptr; }));
    SendMessageW(tovrin.mainWindow(), WM_NULL, 0, 0);  // the release has been handled
    EXPECT_EQ(ControlText(slot), SlotTextOfW(host.second)) << "the slot as before the drag";
    EXPECT_EQ(ControlText(title), L"before the drag");
  }
  DestroyWindow(ownedByTheProgram);
}

TEST_F(TovrinPickerTest, AFlickDesignatesTheWindowWhereTheButtonComesUp) {
  PaintedHost host(kHostTitle);
  TovrinProcess tovrin;
  HWND box = tovrin.control(图片框2), slot = tovrin.control(编辑框4), title = tovrin.control(编辑框3);
  ASSERT_EQ(WindowFromPoint(CentreOf(box)), box);
  RECT second{};
  GetWindowRect(host.second, &second);
  const POINT crossed = CentreOf(host.child), dropped = {second.right - 20, second.top + 40};
  ASSERT_EQ(WindowUnderPoint(dropped), host.second);
  const std::vector<POINT> band = FrameBandProbes(second);
  const std::vector<COLORREF> bandBefore = ScreenPixels(band);

  LeftButton button;
  ASSERT_TRUE(button.Press(CentreOf(box)));
  ASSERT_TRUE(PumpUntil([&] { return CaptureOfThreadOf(box) == box; }));
  ASSERT_TRUE(MovePointerTo(crossed));
  ASSERT_TRUE(PumpUntil([&] { return ControlText(slot) == SlotTextOfW(host.child); })) << "a tick over the crossed one";
  button.FlickTo(dropped);
  EXPECT_TRUE(PumpUntil([&] { return CaptureOfThreadOf(box) == nullptr; }));
  SendMessageW(tovrin.mainWindow(), WM_NULL, 0, 0);
  EXPECT_EQ(ControlText(slot), SlotTextOfW(host.second));
  EXPECT_EQ(ControlText(title), std::wstring(kHostTitle) + L" second");
  PumpFor(250);
  EXPECT_EQ(ScreenPixels(band), bandBefore) << "no frame left up";
}

TEST_F(TovrinPickerTest, QuickClickOnAPickerChangesNothing) {
  TovrinProcess tovrin;
  HWND box = tovrin.control(图片框1);
  ASSERT_EQ(WindowFromPoint(CentreOf(box)), box);
  const std::vector<COLORREF> boxAtRest = ScreenPixels(InsideBox(box));
  LeftButton button;
  ASSERT_TRUE(button.Click(CentreOf(box)));
  PumpFor(300);  // time for the click, and for ticks had a poll been left running
  EXPECT_EQ(CaptureOfThreadOf(box), nullptr);
  EXPECT_EQ(ControlText(tovrin.control(编辑框1)), L"");
  EXPECT_EQ(ControlText(tovrin.control(编辑框2)), L"");
  EXPECT_EQ(ScreenPixels(InsideBox(box)), boxAtRest);
}

}  // namespace
