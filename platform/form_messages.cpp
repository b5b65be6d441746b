// The form's window procedure: Win32 messages turned into the form's events (clicks,
// slider moves, timer ticks, hotkey presses, the tray icon, the close request), and
// the clean-up when the window goes.
//
// Any program can send or post the window any message, so none is taken at its word
// where it matters: the creation messages only while the form's own CreateWindowEx
// runs, the destruction messages only once DestroyWindow has really begun on the
// window (a thread hook sees that), a timer tick only while that timer runs, and the
// menu's items only from the pop-up menu's own answer, never as a WM_COMMAND.
#include "platform/form.h"

#include <commctrl.h>

#include "platform/diagnostics.h"
#include "platform/form_internal.h"
#include "platform/hotkey_service.h"

using namespace form_parts;

namespace {

void Unhook(HHOOK hook) { UnhookWindowsHookEx(hook); }
using UniqueHook = Unique<HHOOK, Unhook>;

UniqueHook destructionWatch;

// A form's window, whatever class its description names: the class's procedure is the
// form's own.
bool IsFormWindow(HWND window, WNDPROC formProc) {
  return GetClassLongPtrW(window, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(formProc);
}

}  // namespace

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The window being made by Create is the only one that takes a form from its
  // creation: a WM_NCCREATE sent later, with whatever pointer in it, binds nothing.
  if (message == WM_NCCREATE && creating_ && !creating_->window_ && !FormOf(window)) {
    creating_->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creating_));
  }
  Form* form = FormOf(window);
  return form ? form->OnMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

// DestroyWindow on a window of this thread calls the hook before it sends WM_DESTROY,
// whoever made the call; a message that merely says so calls nothing.
LRESULT CALLBACK Form::WatchDestruction(int code, WPARAM wParam, LPARAM lParam) {
  HWND window = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_DESTROYWND && IsFormWindow(window, WindowProc)) {
    if (Form* form = FormOf(window); form && form->window_ == window) form->destroying_ = true;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Form::WatchDestructionOfFormWindows() {
  if (!destructionWatch)
    destructionWatch.reset(SetWindowsHookExW(WH_CBT, WatchDestruction, nullptr, GetCurrentThreadId()));
}

LRESULT Form::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT count = 0; AnswerResourceCounts(message, wParam, count)) return count;
  switch (message) {
    case WM_COMMAND: {
      // Only a click of one of our own controls; menu choices come from PopUpMenu.
      const int id = LOWORD(wParam);
      if (HIWORD(wParam) == BN_CLICKED && IsControl(id, reinterpret_cast<HWND>(lParam))) Raise(EventsOf(id).clicked);
      return 0;
    }
    case WM_HSCROLL: {
      // Every movement except the end of tracking, which only says the user let go.
      HWND slider = reinterpret_cast<HWND>(lParam);
      const int id = slider ? GetDlgCtrlID(slider) : 0;
      if (LOWORD(wParam) != TB_ENDTRACK && IsControl(id, slider)) Raise(EventsOf(id).positionChanged);
      return 0;
    }
    case WM_TIMER:
      if (TimerPeriod(static_cast<int>(wParam)) > 0) Raise(EventsOf(static_cast<int>(wParam)).tick);
      return 0;
    case WM_HOTKEY:
      RaiseHotkeyFeedback(wParam);
      return 0;
    case WM_CTLCOLORSTATIC: {
      // A read-only edit box keeps the white of the other edit boxes.
      HWND control = reinterpret_cast<HWND>(lParam);
      wchar_t className[8];
      if (GetClassNameW(control, className, 8) && lstrcmpiW(className, L"Edit") == 0) {
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    }
    case kTrayCallbackMessage: {
      int kind = 0;
      switch (LOWORD(lParam)) {
        case WM_LBUTTONUP: kind = 1; break;
        case WM_LBUTTONDBLCLK: kind = 2; break;
        case WM_RBUTTONUP: case WM_CONTEXTMENU: kind = 3; break;
      }
      if (kind && events.tray) events.tray(kind);
      return 0;
    }
    case WM_ACTIVATE:
      // The control that has the focus now gets it back when the form is active again.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window_, focus)) lastFocus_ = focus;
      }
      break;  // DefWindowProc gives an activated form the focus, which it passes on
    case WM_SETFOCUS:
      FocusControl();
      return 0;
    case WM_CLOSE:
      if (events.closeRequested && !events.closeRequested()) return 0;
      DestroyWindow(window_);
      return 0;
    case WM_ENDSESSION:
      if (wParam) Raise(events.sessionEnding, (static_cast<DWORD>(lParam) & ENDSESSION_CLOSEAPP) != 0);
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(wParam, lParam);
      return 0;
    case WM_NCCREATE:
    case WM_CREATE:
      if (creating_ != this) return 0;
      break;
    case WM_DESTROY: {
      if (!destroying_) return 0;
      Raise(events.destroyed);
      trayIcon_.Remove();
      for (const auto& [id, period] : timerPeriods_) {
        if (period > 0) KillTimer(window_, static_cast<UINT_PTR>(id));
      }
      RemovePropW(window_, kFormProperty);
      if (quitOnDestroy_) PostQuitMessage(0);
      return 0;
    }
    case WM_NCDESTROY:
      if (!destroying_) return 0;
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      handles_.clear();
      return 0;
    default:
      if (message == destroyRequest_ && destroyRequest_ && wParam == destroyCookie_) {
        DestroyWindow(window_);
        return 0;
      }
      if (message == taskbarCreatedMessage_ && taskbarCreatedMessage_) {
        trayIcon_.Restore();  // the shell restarted and lost every icon
        return 0;
      }
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

// A press of a hotkey registered for this window reaches the control named in the
// latest registration, as its feedback event.
void Form::RaiseHotkeyFeedback(WPARAM identifier) {
  HWND control = HotkeyFeedbackControl();
  if (!control || GetParent(control) != window_) return;
  if (auto& handler = EventsOf(GetDlgCtrlID(control)).feedback) handler(static_cast<int32_t>(identifier), 0);
}
