// Keys on a form: the key events of an edit box (keypad keys delivered as their
// main-keyboard twins, a modifier pressed alone not counted as held), the filter that
// runs before dispatch so that Esc closes the form and Tab moves the focus, whichever
// control has it, and the focus kept on a control so that Tab always has a start.
#include "platform/form.h"

#include <commctrl.h>

#include "platform/form_internal.h"
#include "platform/key_events.h"

namespace form_parts {

bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

int32_t ModifierBits(int32_t keyCode) {
  return ModifierValue(KeyDown(VK_CONTROL), KeyDown(VK_SHIFT), KeyDown(VK_MENU), keyCode);
}

}  // namespace form_parts

using namespace form_parts;

// The form itself never keeps the focus, or Tab and Shift+Tab would have nowhere to go
// from: it goes on to the control that had it last, or else to the first tab stop.
void Form::FocusControl() {
  HWND target = lastFocus_;
  if (!target || !IsChild(window_, target) || !IsWindowVisible(target) || !IsWindowEnabled(target))
    target = GetNextDlgTabItem(window_, nullptr, FALSE);
  if (target) SetFocus(target);
}

bool Form::FilterKeys(MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return false;
  if (msg.wParam != VK_ESCAPE && msg.wParam != VK_TAB) return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  Form* form = root ? static_cast<Form*>(GetPropW(root, kFormProperty)) : nullptr;
  if (!form) return false;
  const bool ctrl = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT), alt = KeyDown(VK_MENU);
  if (msg.wParam == VK_ESCAPE) {
    if (ctrl || shift || alt) return false;
    if (msg.message == WM_KEYDOWN) SendMessageW(root, WM_CLOSE, 0, 0);
    return true;  // the release of a taken key is not a key event either
  }
  if (ctrl || alt) return false;  // Ctrl+Tab reaches the control
  if (msg.message == WM_KEYDOWN) {
    HWND next = GetNextDlgTabItem(root, GetFocus(), shift);
    if (next) SetFocus(next);
  }
  return true;
}

namespace {
// The system's edit window procedure, which every edit box of ours passes its messages on
// to: all of them are of the one EDIT class.
WNDPROC systemEditProc = nullptr;
}  // namespace

// An edit box's messages come here first, put in front of the system's procedure with
// SetWindowLongPtr rather than SetWindowSubclass: comctl32 finds a subclass's data
// through a window property on every message, a round trip to Wine's server, and
// reading a slot's text lies on the hotkey's path.
void Form::ReportKeysOf(HWND edit) {
  SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form::EditProc)));
  if (!systemEditProc) systemEditProc = previous;
}

LRESULT CALLBACK Form::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Keys as the capture box names them: keypad twins translated, and a modifier key
  // pressed alone not counted as held.
  auto key = [&](const std::function<void(int32_t, int32_t)>& handler) {
    if (!handler) return;
    const int32_t vk = static_cast<int32_t>(wParam);
    handler(TranslateKeypad(vk), ModifierBits(vk));
  };
  switch (message) {  // the form is there: it was set before this procedure was
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      key(form->EventsOf(GetDlgCtrlID(window)).keyDown);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      key(form->EventsOf(GetDlgCtrlID(window)).keyUp);
      break;
  }
  return CallWindowProcW(systemEditProc, window, message, wParam, lParam);
}
