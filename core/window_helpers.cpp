#include "core/window_helpers.h"

#include "core/fade.h"
#include "core/window_record.h"
#include "platform/gbk.h"
#include "platform/window_calls.h"

TopLevel RootOwnerAndVisibilityOf(HWND window) {
  if (!window) return {};
  // Most windows designated are top-level already: one look at the style tells so, and
  // whether it is visible, where asking for the root and whether it is a window at all
  // would cost two round trips more to another program's window.
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  HWND root = window;
  if (style & WS_CHILD) {
    root = GetAncestor(window, GA_ROOT);
    if (!root) return {};
  } else if (!style && !IsWindow(window)) {
    return {};  // every live top-level window has some style; Wine answers 0 for a dead one too
  }
  bool visible = root == window ? (style & WS_VISIBLE) != 0 : IsWindowVisible(root) != FALSE;
  // Many programs own their windows by a hidden one (an application window, a window
  // that keeps them off the taskbar): the user sees and means the owned window. An
  // owner that Tovrin hid is still one the user sees.
  // GetParent of a top-level window is its owner where the system counts one, as the
  // walk of GA_ROOTOWNER does.
  for (HWND owner; (owner = GetParent(root)) != nullptr;) {
    if (IsWindowVisible(owner)) {
      visible = true;
    } else if (HiddenByTovrin(owner)) {
      visible = false;
    } else {
      break;
    }
    root = owner;
  }
  return {root, visible};
}

HWND RootOwnerOf(HWND window) { return RootOwnerAndVisibilityOf(window).window; }

std::string WindowTitleOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  WideText title(static_cast<size_t>(length > 0 ? length : 0));
  const int copied = GetWindowTextW(window, title.data(), length + 1);
  title.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return Narrow(title);
}

bool SetWindowAlpha(HWND window, int32_t alpha) {
  const BYTE opacity = AlphaByte(alpha);
  auto setOpacity = [window, opacity] { SetLayeredWindowAttributes(window, 0, opacity, LWA_ALPHA); };
  // Already layered: the style is not written at all, and the opacity never waits.
  if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) {
    CallInTurn(window, setOpacity);
    return true;
  }
  // The style is read and written in one go, so a bit the program sets meanwhile stays.
  return CallWithin(window, [window, setOpacity] {
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    setOpacity();
  });
}

bool PinWindow(HWND window, bool pin) {
  return CallInTurn(window, [window, pin] {
    if (pin) SetForegroundWindowForward(window);
    SetWindowPos(window, pin ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_ASYNCWINDOWPOS);
  });
}

bool IsTopmostWindow(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool ShowWindowWithin(HWND window, int command) {
  return CallWithin(window, [window, command] { ShowWindow(window, command); });
}

BOOL ShowWindowAsyncForward(HWND window, int command) { return ShowWindowAsync(window, command); }
BOOL SetForegroundWindowForward(HWND window) { return SetForegroundWindow(window); }
BOOL OpenIconForward(HWND window) { return OpenIcon(window); }
