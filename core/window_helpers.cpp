#include "core/window_helpers.h"

#include "core/fade.h"
#include "core/window_changes.h"
#include "platform/gbk.h"

namespace {

// The walk of RootOwnerOf; where visible is given, whether the window it ends on is
// visible. Each window on the way is asked for its style once: it tells whether the
// window is visible, and whether it is a pop-up, the only kind of top-level window
// whose owner the walk follows. Asking GetParent or IsWindowVisible instead would ask
// another program's window for its style again each time.
HWND WalkToRootOwner(HWND window, bool* visible) {
  if (!window) return nullptr;
  LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  HWND root = window;
  if (style & WS_CHILD) {
    root = GetAncestor(window, GA_ROOT);
    if (!root) return nullptr;
    style = GetWindowLongPtrW(root, GWL_STYLE);
  } else if (!style && !IsWindow(window)) {
    return nullptr;  // every live top-level window has some style; Wine answers 0 for a dead one too
  }
  if (visible) *visible = (style & WS_VISIBLE) != 0;
  // Many programs own their windows by a hidden one (an application window, a window
  // that keeps them off the taskbar): the user sees and means the owned window. An
  // owner that Tovrin hid is still one the user sees. As GetParent and the walk of
  // GA_ROOTOWNER count them, only a pop-up has an owner.
  // A chain of owners is short; a bound keeps a walk that ever met a loop from running on.
  for (int owners = 0; (style & WS_POPUP) && owners < 64; ++owners) {
    HWND owner = GetWindow(root, GW_OWNER);
    if (!owner) break;
    const LONG_PTR ownerStyle = GetWindowLongPtrW(owner, GWL_STYLE);
    const bool ownerVisible = (ownerStyle & WS_VISIBLE) != 0;
    if (!ownerVisible && !HiddenByTovrin(owner)) break;
    if (visible) *visible = ownerVisible;
    root = owner;
    style = ownerStyle;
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

bool SetWindowAlpha(HWND window, int32_t alpha, DWORD milliseconds) {
  const BYTE opacity = AlphaByte(alpha);
  auto setOpacity = [window, opacity] { SetLayeredWindowAttributes(window, 0, opacity, LWA_ALPHA); };
  // Already layered: the style is not written at all, and the opacity never waits.
  if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) {
    return ChangeInTurn(window, Touches::Layering, setOpacity) || !RecordRefused(window);
  }
  // The style is read and written in one go, so a bit the program sets meanwhile stays.
  return ChangeWithin(
      window, Touches::Layering,
      [window, setOpacity] {
        SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
        setOpacity();
      },
      milliseconds);
}

bool PinWindow(HWND window, bool pin) {
  return ChangeTopmost(window, pin, [window, pin] {
    if (pin) SetForegroundWindowForward(window);
    SetWindowPos(window, pin ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_ASYNCWINDOWPOS);
  });
}

bool RestoreLayering(HWND window, const Layering& before, DWORD milliseconds) {
  if (!before.layered)
    return ChangeWithin(window, Touches::Layering, [window] { DropLayered(window); }, milliseconds);
  if (before.readable) ChangeInTurn(window, Touches::Layering, [window, before] { ApplyLayering(window, before); });
  return true;
}

bool ShowWindowWithin(HWND window, int command, DWORD milliseconds) {
  return ChangeWithin(window, Touches::Visibility, [window, command] { ShowWindow(window, command); }, milliseconds);
}

BOOL ShowWindowAsyncForward(HWND window, int command) { return ShowWindowAsync(window, command); }
BOOL SetForegroundWindowForward(HWND window) { return SetForegroundWindow(window); }
BOOL OpenIconForward(HWND window) { return OpenIcon(window); }
