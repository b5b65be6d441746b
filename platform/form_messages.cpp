// The form's window procedure: Win32 messages turned into the form's events (clicks,
// slider moves, timer ticks, hotkey presses, the tray icon, the close request), and
// the clean-up when the window goes.
#include "platform/form.h"

#include <commctrl.h>

#include "platform/diagnostics.h"
#include "platform/form_internal.h"
#include "platform/hotkey_service.h"

using namespace form_parts;

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  Form* form = FormOf(window);
  return form ? form->OnMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Form::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT count = 0; AnswerResourceCounts(message, wParam, count)) return count;
  switch (message) {
    case WM_COMMAND: {
      // Any program can send these, with any ids: only our own menu items and controls
      // raise events.
      const int id = LOWORD(wParam);
      if (lParam == 0) {
        if (IsMenuItem(id) && events.menuSelected) events.menuSelected(id);
      } else if (HIWORD(wParam) == BN_CLICKED && IsControl(id, reinterpret_cast<HWND>(lParam))) {
        Raise(EventsOf(id).clicked);
      }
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
      if (timerPeriods_.count(static_cast<int>(wParam))) Raise(EventsOf(static_cast<int>(wParam)).tick);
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
      if (wParam) Raise(events.sessionEnding);
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged();
      return 0;
    case WM_DESTROY: {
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
