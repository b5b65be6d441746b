#include "shell/app.h"

#include "core/controls.h"
#include "core/ending.h"
#include "core/give_back.h"
#include "core/switch_actions.h"
#include "core/window_helpers.h"
#include "hotkeys/capture_box.h"
#include "hotkeys/hotkeys.h"
#include "picker/drag_to_pick.h"
#include "platform/events.h"
#include "platform/gbk.h"
#include "platform/text.h"
#include "shell/images.h"
#include "shell/main_window.h"

namespace {

constexpr char kTrayTip[] = "Tovrin";

void CreationSequence(Form& form) {
  for (int box : {图片框1, 图片框2}) {
    form.SetPicture(box, PickerCursorImage());
    form.SetMousePointer(box, PickerCursorImage());
  }
  RegisterDefaultHotkeys(form);
  form.SetTrayIcon(TrayIconImage(), kTrayTip);
}

// Closing only hides the window; the program lives on in the tray.
bool CloseToTray(Form& form) {
  form.SetTrayIcon(TrayIconImage(), kTrayTip);
  ShowWindowAsyncForward(form.Window(), SW_HIDE);
  return false;
}

void ShowMainWindow(Form& form) { form.Show(); }

void OnTray(Form& form, int kind) {
  if (kind == 1 || kind == 2) {
    ShowMainWindow(form);
    OpenIconForward(form.Window());  // restores it if it was minimised
  } else if (kind == 3) {
    form.PopUpMenu(菜单);
  }
}

void OnMenu(Form& form, int item) {
  switch (item) {
    case 显示主窗口:
      ShowMainWindow(form);  // a minimised window stays minimised
      break;
    case 隐藏主窗口:
      ShowWindowAsyncForward(form.Window(), SW_HIDE);
      break;
    case 退出程序:
      form.PostDestroy();  // the windows Tovrin changed are given back as it goes
      break;
  }
}

// Press, poll and release drive a picker; a capture taken away mid-drag ends it.
void BindPicker(Form& form, const Picker& picker) {
  const ImageBytes cursor = PickerCursorImage();
  ControlEvents& box = form.On(picker.box);
  box.mouseDown = [&form, &picker, cursor](int32_t, int32_t, int32_t) { DragStart(form, picker, cursor); };
  box.mouseUp = [&form, &picker, cursor](int32_t x, int32_t y, int32_t) { DragEnd(form, picker, cursor, x, y); };
  box.captureLost = [&form, &picker, cursor] { CaptureLost(form, picker, cursor); };
  form.On(picker.timer).tick = [&form, &picker, cursor] { PollTick(form, picker, cursor); };
}

}  // namespace

void BindMainWindowEvents(Form& form) {
  form.events.created = [&form] { CreationSequence(form); };
  form.events.closeRequested = [&form] { return CloseToTray(form); };
  form.events.tray = [&form](int kind) { OnTray(form, kind); };
  form.events.menuSelected = [&form](int item) { OnMenu(form, item); };
  // However the window goes, every window Tovrin changed is given back as it was:
  // nothing else would ever show a hidden one again or take a layering off.
  form.events.destroyed = [] { GiveBackForGood(); };
  // A WM_QUIT from elsewhere ends the program once its loop takes it: a switch waiting
  // meanwhile changes nothing more from the moment it is queued.
  WhenQuitWaits(BeginEnding);
  // The session ends, or a program is to close (Restart Manager): the windows go back,
  // and the program ends at once, its tray icon and its hotkeys with it.
  form.events.sessionEnding = [&form](bool sessionGoesOn) {
    GiveBackForGood();
    form.EndProcessNow(sessionGoesOn);
  };

  form.On(按钮1).clicked = [&form] { SwitchWindows(form); };
  form.On(显示窗口).clicked = [&form] { ShowWindowTwo(form); };
  form.On(滑块条2).positionChanged = [&form] { ApplyTransparency(form); };
  BindPicker(form, kWindowOnePicker);
  BindPicker(form, kWindowTwoPicker);
  form.On(热键框).keyDown = [&form](int32_t key, int32_t mods) { CaptureKeyDown(form, key, mods); };
  form.On(热键框).keyUp = [&form](int32_t key, int32_t mods) { CaptureKeyUp(form, key, mods); };
  form.On(标签1).feedback = [&form](int32_t id, int32_t value) { DispatchHotkey(form, id, value); };
}

namespace {

// Put on the main window as the ending begins. The ending may begin on a crashing thread
// while the window's own thread is stuck: a property is written without a message to
// that thread and without allocating in this process.
constexpr wchar_t kEndingProperty[] = L"Tovrin.Ending";
HWND volatile endingMainWindow = nullptr;

void MarkTheEnding() {
  if (HWND window = endingMainWindow) SetPropW(window, kEndingProperty, reinterpret_cast<HANDLE>(1));
}

}  // namespace

HWND FindRunningMainWindow() {
  const WideText title = Widen(kMainWindowTitle);
  for (HWND window = FindWindowExW(nullptr, nullptr, kMainWindowClass, title.c_str()); window;
       window = FindWindowExW(nullptr, window, kMainWindowClass, title.c_str()))
    if (!GetPropW(window, kEndingProperty)) return window;
  return nullptr;
}

void MarkTheEndingOn(HWND mainWindow) {
  endingMainWindow = mainWindow;
  WhenTheEndingBegins(MarkTheEnding);
}

namespace {

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label: return "标签";
    case ControlKind::Edit: return "编辑框";
    case ControlKind::Button: return "按钮";
    case ControlKind::CheckBox: return "选择框";
    case ControlKind::Slider: return "滑块条";
    case ControlKind::PictureBox: return "图片框";
    case ControlKind::Timer: return "时钟";
  }
  return "";
}

std::string WhatFailed(const CreationFailure& failure) {
  switch (failure.what) {
    case CreationFailure::What::WindowClass: return "无法注册窗口类";
    case CreationFailure::What::Window: return "无法创建主窗口";
    case CreationFailure::What::Control:
      return std::string("无法创建控件: ") + KindName(failure.controlKind) + " " + IntToText(failure.controlId);
    case CreationFailure::What::Nothing: break;
  }
  return "无法启动";
}

// The system's text for an error code, as GBK; empty when it has none.
std::string SystemErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string narrow = length ? Narrow(text, length) : std::string();
  LocalFree(text);
  while (!narrow.empty() && (narrow.back() == '\n' || narrow.back() == '\r' || narrow.back() == ' ')) narrow.pop_back();
  return narrow;
}

}  // namespace

int ReportFailedStart(const CreationFailure& failure) {
  const std::string message = "Tovrin " + WhatFailed(failure) + "\n\n" + SystemErrorText(failure.error) +
                              " (" + IntToText(static_cast<int32_t>(failure.error)) + ")";
  MessageBoxW(nullptr, Widen(message).c_str(), L"Tovrin", MB_OK | MB_ICONERROR);
  return 1;
}
