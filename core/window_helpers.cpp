#include "core/window_helpers.h"

#include "core/fade.h"
#include "platform/gbk.h"
#include "platform/window_calls.h"

HWND RootOwnerOf(HWND window) {
  if (!window) return nullptr;
  HWND root = GetAncestor(window, GA_ROOTOWNER);
  // Wine answers the handle itself for a dead one; Windows answers 0. Promise 0. Only a
  // handle that answers itself needs asking whether it names a window at all.
  if (root == window && !IsWindow(window)) return nullptr;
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

void PinWindow(HWND window, bool pin) {
  CallInTurn(window, [window, pin] {
    if (pin) SetForegroundWindowForward(window);
    SetWindowPos(window, pin ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_ASYNCWINDOWPOS);
  });
}

bool ShowWindowWithin(HWND window, int command) {
  return CallWithin(window, [window, command] { ShowWindow(window, command); });
}

BOOL ShowWindowAsyncForward(HWND window, int command) { return ShowWindowAsync(window, command); }
BOOL SetForegroundWindowForward(HWND window) { return SetForegroundWindow(window); }
BOOL OpenIconForward(HWND window) { return OpenIcon(window); }
