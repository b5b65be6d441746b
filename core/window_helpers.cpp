#include "core/window_helpers.h"

#include "core/fade.h"
#include "core/window_record.h"
#include "platform/gbk.h"
#include "platform/window_calls.h"

namespace {

// The walk of RootOwnerOf; where visible is given, whether the window it ends on is
// visible, read on the way where it can be.
HWND WalkToRootOwner(HWND window, bool* visible) {
  if (!window) return nullptr;
  // Most windows designated are top-level already: one look at the style tells so, and
  // whether it is visible, where asking for the root and whether it is a window at all
  // would cost two round trips more to another program's window.
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  HWND root = window;
  if (style & WS_CHILD) {
    root = GetAncestor(window, GA_ROOT);
    if (!root) return nullptr;
    if (visible) *visible = IsWindowVisible(root) != FALSE;
  } else if (!style && !IsWindow(window)) {
    return nullptr;  // every live top-level window has some style; Wine answers 0 for a dead one too
  } else if (visible) {
    *visible = (style & WS_VISIBLE) != 0;
  }
  // Many programs own their windows by a hidden one (an application window, a window
  // that keeps them off the taskbar): the user sees and means the owned window. An
  // owner that Tovrin hid is still one the user sees.
  // GetParent of a top-level window is its owner where the system counts one, as the
  // walk of GA_ROOTOWNER does.
  for (HWND owner; (owner = GetParent(root)) != nullptr;) {
    const bool ownerVisible = IsWindowVisible(owner) != FALSE;
    if (!ownerVisible && !HiddenByTovrin(owner)) break;
    if (visible) *visible = ownerVisible;
    root = owner;
  }
  return root;
}

}  // namespace

HWND RootOwnerOf(HWND window) { return WalkToRootOwner(window, nullptr); }

TopLevel RootOwnerAndVisibilityOf(HWND window) {
  TopLevel top;
  top.window = WalkToRootOwner(window, &top.visible);
  return top;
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
