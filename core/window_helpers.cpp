#include "core/window_helpers.h"

#include "core/fade.h"
#include "core/window_record.h"
#include "platform/gbk.h"
#include "platform/window_calls.h"

HWND RootOwnerOf(HWND window) {
  if (!window) return nullptr;
  HWND root = GetAncestor(window, GA_ROOT);
  // Wine answers the handle itself for a dead one; Windows answers 0. Promise 0. Only a
  // handle that answers itself needs asking whether it names a window at all.
  if (!root || (root == window && !IsWindow(window))) return nullptr;
  // Many programs own their windows by a hidden one (an application window, a window
  // that keeps them off the taskbar): the user sees and means the owned window. An
  // owner that Tovrin hid is still one the user sees.
  // GetParent of a top-level window is its owner where the system counts one, as the
  // walk of GA_ROOTOWNER does.
  for (HWND owner; (owner = GetParent(root)) != nullptr && (IsWindowVisible(owner) || HiddenByTovrin(owner));)
    root = owner;
  return root;
}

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
