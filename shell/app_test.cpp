/*
 * Checks what the handlers bound to the fixture's main window do when messages arrive as the
 * system sends them. A close hides the window to the tray, tray clicks and the tray menu show,
 * hide and quit, the buttons and the transparency slider run the switch actions, and a quit gives
 * back the windows that switches hid. Posted messages and the quit's destruction only take effect
 * when the loop runs, so most tests pump until the effect shows. The last test refuses window
 * creation through a CBT hook and reads the box that ReportFailedStart shows, from a timer running
 * inside that box's own loop.
 */
#include "shell/app.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/controls.h"
#include "core/ending.h"
#include "core/give_back.h"
#include "core/window_record.h"
#include "core/switch_actions.h"
#include "platform/gbk.h"
#include "platform/handle_value.h"
#include "platform/text.h"
#include "shell/main_window.h"
#include "tests/main_window_fixture.h"
#include "tests/test_support.h"
#include "tests/tovrin_process.h"

namespace {

// PostTray posts a tray icon message as the shell would, then pumps for 30 ms so the handler has
// run before the test looks.
class AppTest : public testing::Test, public MainWindowFixture {
 protected:
  void PostTray(UINT mouseMessage) {
    PostMessageW(form->Window(), kTrayCallbackMessage, kTrayIconId, mouseMessage);
    PumpFor(30);
  }
};

// After the hide, the window must still exist and keep its tray icon; that is what tells closing
// to the tray apart from quitting.
TEST_F(AppTest, CloseRequestHidesAndKeepsTheTrayIcon) {
  SendMessageW(form->Window(), WM_CLOSE, 0, 0);
  PumpUntil([&] { return !form->Visible(); });
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(IsWindow(form->Window()));
  EXPECT_TRUE(TrayIconExists(form->Window()));
}

TEST_F(AppTest, TrayClicksShowAndRestoreOtherMessagesDoNothing) {
  const struct {
    UINT message;
    bool shows;
  } cases[] = {{WM_LBUTTONUP, true}, {WM_LBUTTONDBLCLK, true}, {WM_MOUSEMOVE, false}, {WM_LBUTTONDOWN, false}};
  // Each case starts from a window that is both minimised and hidden, so a click that shows it
  // must also restore it: button-up and double-click do both, while move and button-down leave it
  // hidden and iconic.
  for (const auto& c : cases) {
    ShowWindow(form->Window(), SW_MINIMIZE);
    ShowWindow(form->Window(), SW_HIDE);
    PostTray(c.message);
    EXPECT_EQ(form->Visible(), c.shows) << std::hex << c.message;
    EXPECT_EQ(IsIconic(form->Window()) == FALSE, c.shows) << std::hex << c.message;
  }
}

// Unlike a tray click, 显示主窗口 shows the window as it was, still minimised; the hide from 隐藏主窗口 is
// awaited by pumping.
TEST_F(AppTest, MenuShowKeepsAMinimisedWindowMinimisedAndHideHides) {
  ShowWindow(form->Window(), SW_MINIMIZE);
  ShowWindow(form->Window(), SW_HIDE);
  form->events.menuSelected(显示主窗口);
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(IsIconic(form->Window()));
  form->events.menuSelected(隐藏主窗口);
  EXPECT_TRUE(PumpUntil([&] { return !form->Visible(); }));
}

TEST_F(AppTest, RightClickPopsUpTheThreeItemsNearThePointer) {
  // The timer's lambda captures nothing, so what it reads goes through these statics; items is
  // cleared here so that an earlier run leaves nothing behind.
  static std::vector<std::wstring> items;
  static RECT menuRect;
  static POINT pointer;
  items.clear();
  // The menu runs its own loop; look at it from a timer inside that loop, then close it.
  StartCallbackTimer(50, [](UINT_PTR id) {
    // #32768 is the system's class for pop-up menu windows; the timer fires until one is visible,
    // then stops itself so the menu is read only once.
    HWND menuWindow = FindWindowW(L"#32768", nullptr);
    if (!menuWindow || !IsWindowVisible(menuWindow)) return;
    StopCallbackTimer(id);
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[64] = {};
      GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
      items.push_back(text);
    }
    GetWindowRect(menuWindow, &menuRect);
    GetCursorPos(&pointer);
    // EndMenu closes the menu without choosing an item, which is why the window must still exist
    // at the end.
    EndMenu();
  });
  PostTray(WM_RBUTTONUP);
  PumpUntil([] { return !items.empty(); });
  EXPECT_EQ(items, (std::vector<std::wstring>{L"显示主窗口", L"隐藏主窗口", L"退出程序"}));
  // The menu's corner sits 3 pixels right of and below the pointer: with the pointer at (500,
  // 400), the menu starts at (503, 403).
  EXPECT_EQ(menuRect.left, pointer.x + 3);
  EXPECT_EQ(menuRect.top, pointer.y + 3);
  EXPECT_TRUE(IsWindow(form->Window())) << "closing the menu chose nothing";
}

TEST_F(AppTest, QuitRemovesTheIconAndGivesBackEveryWindowASwitchHid) {
  WindowHost host(L"given back");
  // Two windows hidden by switches (window 2 designated anew in between), and one that
  // its own program hid: only the first two are ours to show.
  form->SetChecked(选择框1, false);
  // With 选择框1 cleared, each pass writes one handle as decimal text into 编辑框4 and switches;
  // afterwards host.main and host.second are the windows hidden by switches, and host.tool is
  // hidden by a plain ShowWindow call, with no record of a switch.
  for (HWND two : {host.child, host.second}) {
    form->SetText(编辑框4, IntToText(HandleValue(two)));
    SwitchWindows(*form);
  }
  ShowWindow(host.tool, SW_HIDE);
  ASSERT_TRUE(host.Settle());
  ASSERT_FALSE(IsWindowVisible(host.main));
  ASSERT_FALSE(IsWindowVisible(host.second));

  HWND main = form->Window();
  form->events.menuSelected(退出程序);
  EXPECT_TRUE(IsWindow(main)) << "destroyed only when the loop next runs";
  PumpUntil([&] { return !IsWindow(main); });
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(TrayIconExists(main));
  ASSERT_TRUE(host.Settle());
  // Each given-back window is visible again, and its record owner reads 0.
  for (HWND given : {host.main, host.second}) {
    EXPECT_TRUE(IsWindowVisible(given));
    EXPECT_EQ(RecordOwnerOf(given), 0u);
  }
  EXPECT_FALSE(IsWindowVisible(host.tool)) << "hidden by its own program";
}

TEST_F(AppTest, ButtonsAndTransparencySliderRunTheActions) {
  WindowHost host(L"driven by buttons");
  // The slots take window handles as decimal text: 编辑框1 for window 1 and 编辑框4 for window 2, which
  // 按钮1 hides while window 1 ends up maximised.
  form->SetText(编辑框1, IntToText(HandleValue(host.main)));
  form->SetText(编辑框4, IntToText(HandleValue(host.second)));
  form->SetPosition(滑块条1, 3);
  SendMessageW(form->Handle(按钮1), BM_CLICK, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(host.second); }));
  EXPECT_EQ(form->Text(标签10), "");
  EXPECT_TRUE(IsZoomed(host.main));

  SendMessageW(form->Handle(显示窗口), BM_CLICK, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(host.second) != FALSE; }));

  form->SetPosition(滑块条2, 40);  // the program's own write changes nothing
  EXPECT_EQ(LayeredAlpha(host.second), -1);
  SendMessageW(form->Handle(滑块条2), WM_KEYDOWN, VK_LEFT, 0);  // the user's move does
  // One VK_LEFT press moves 滑块条2 from 40 to 39 by its line size of 1, and 39 becomes window 2's
  // alpha; the earlier -1 shows that the program's own write reached no window.
  EXPECT_EQ(LayeredAlpha(host.second), 39);
}

// Refuses, on this thread, the creation of every window of one class, with an error of
// the system's, as a system out of a resource does.
class RefusedCreation {
 public:
  // The hook procedure is a static callback with no object, so the class and the error live in
  // statics, and only one RefusedCreation may be alive at a time; the hook watches this thread
  // only.
  RefusedCreation(const wchar_t* className, DWORD error) {
    refusedClass = className;
    refusedWith = error;
    hook_ = SetWindowsHookExW(WH_CBT, Refuse, nullptr, GetCurrentThreadId());
  }
  ~RefusedCreation() { UnhookWindowsHookEx(hook_); }
  RefusedCreation(const RefusedCreation&) = delete;
  RefusedCreation& operator=(const RefusedCreation&) = delete;

 private:
  // Returning nonzero for HCBT_CREATEWND makes the creation fail; the error set just before it is
  // what the test expects the form to record. Class names compare without case, and a name longer
  // than 63 characters is cut off and never matches.
  static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
    wchar_t name[64] = {};
    if (code == HCBT_CREATEWND && GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64) &&
        lstrcmpiW(name, refusedClass) == 0) {
      SetLastError(refusedWith);
      return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline const wchar_t* refusedClass = nullptr;
  static inline DWORD refusedWith = 0;
  HHOOK hook_ = nullptr;
};

// The text of a message box of this thread, read from inside its own loop, then closed.
std::wstring ShownAndClosed(const std::function<int()>& show, int& result) {
  // The text is reset to "?" so that a box that never appeared fails the find checks, instead of
  // passing on the previous case's text.
  static std::wstring text;
  text = L"?";
  StartCallbackTimer(50, [](UINT_PTR id) {
    const DWORD thread = GetCurrentThreadId();
    // Boxes are found by dialog class and the title Tovrin; the thread check skips a box of the
    // same title belonging to another thread.
    for (HWND box = FindWindowW(L"#32770", L"Tovrin"); box; box = FindWindowExW(nullptr, box, L"#32770", L"Tovrin")) {
      if (GetWindowThreadProcessId(box, nullptr) != thread) continue;
      wchar_t shown[512] = {};
      GetDlgItemTextW(box, 0xFFFF, shown, 512);  // the message's static control
      text = shown;
      StopCallbackTimer(id);
      // Posting IDOK ends the box as a press of OK would, so show() returns the value
      // ReportFailedStart really produces.
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return;
    }
  });
  // show runs the box's modal loop, inside which the timer fires.
  result = show();
  return text;
}

// The system's text ends in a line break, so trailing CR, LF and spaces are cut; otherwise it
// could not be found inside the box's message.
std::wstring SystemText(DWORD error) {
  wchar_t text[256] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, 256, nullptr);
  std::wstring s = text;
  while (!s.empty() && (s.back() == L'\n' || s.back() == L'\r' || s.back() == L' ')) s.pop_back();
  return s;
}

TEST(FailedStart, AWindowThatCannotBeMadeIsNamedWithTheSystemsReasonAndTheStartFails) {
  const struct {
    const char* what;
    const wchar_t* refusedClass;
    CreationFailure::What failure;
    int controlId;
    std::wstring named;
  } cases[] = {
      {"the main window", kMainWindowClass, CreationFailure::What::Window, 0, L"无法创建主窗口"},
      {"a slider", TRACKBAR_CLASSW, CreationFailure::What::Control, 滑块条1, L"无法创建控件: 滑块条 1006"},
      {"a picture box", L"Forms.PictureBox", CreationFailure::What::Control, 图片框1, L"无法创建控件: 图片框 1002"},
  };
  // Each case refuses one class, either the main window itself or one of its controls, and expects
  // the failure to name the kind and the control id, which is 0 for the window.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Form form(MainWindowSpec());
    int created = 0;
    form.events.created = [&] { ++created; };
    {
      // The hook is gone before the box is shown and before the next case builds its form.
      RefusedCreation refused(c.refusedClass, ERROR_NOT_ENOUGH_MEMORY);
      EXPECT_FALSE(form.Create(false));
    }
    EXPECT_EQ(created, 0) << "nothing of the program ran on a window half made";
    EXPECT_EQ(form.Failure().what, c.failure);
    EXPECT_EQ(form.Failure().controlId, c.controlId);
    EXPECT_EQ(form.Failure().error, static_cast<unsigned long>(ERROR_NOT_ENOUGH_MEMORY));

    int exitCode = 0;
    const std::wstring shown = ShownAndClosed([&] { return ReportFailedStart(form.Failure()); }, exitCode);
    EXPECT_NE(exitCode, 0);
    // On failure, the shown text is printed through Narrow.
    EXPECT_NE(shown.find(c.named), std::wstring::npos) << Narrow(shown.c_str(), shown.size());
    const std::wstring reason = SystemText(ERROR_NOT_ENOUGH_MEMORY);
    ASSERT_FALSE(reason.empty());
    EXPECT_NE(shown.find(reason), std::wstring::npos) << "the system's own words";
  }
}

}  // namespace
