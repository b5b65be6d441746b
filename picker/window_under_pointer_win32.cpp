/*
 * Runs the picker's window search against the live desktop by adapting Win32 calls to the
 * WindowQuery interface that WindowUnderPointer(WindowQuery&) walks. Windows cross that interface
 * as uint32_t bits, converted each way by WindowBits and WindowFromBits. The two entry points
 * differ only in where the pointer is taken from: the cursor now, or a given point.
 */
#include "picker/picker_win32.h"
#include "picker/window_bits_win32.h"
#include "picker/window_under_pointer.h"

namespace {

// The live windows of the desktop, asked afresh on every question; the pointer where
// it is now, or at a given point.
class SystemWindows final : public WindowQuery {
 public:
  SystemWindows() = default;
  explicit SystemWindows(POINT at) : at_(at), fixed_(true) {}
  ScreenPoint CursorPos() override {
    POINT p = at_;
    // Only the default-built query reads the cursor; if that read fails, p keeps at_, which is {0,
    // 0}.
    if (!fixed_) ::GetCursorPos(&p);
    return {p.x, p.y};
  }
  uint32_t WindowFromPoint(ScreenPoint point) override {
    return WindowBits(::WindowFromPoint(POINT{point.x, point.y}));
  }
  bool ReadWindowRect(uint32_t window, ScreenRect& rect) override {
    RECT r;
    // On failure rect is left untouched.
    if (!::GetWindowRect(WindowFromBits(window), &r)) return false;
    rect = {r.left, r.top, r.right, r.bottom};
    return true;
  }
  uint32_t Parent(uint32_t window) override {
    return WindowBits(::GetParent(WindowFromBits(window)));
  }
  uint32_t NextInZOrder(uint32_t window) override {
    return WindowBits(::GetWindow(WindowFromBits(window), GW_HWNDNEXT));
  }
  bool IsVisible(uint32_t window) override {
    return ::IsWindowVisible(WindowFromBits(window)) != FALSE;
  }

 private:
  POINT at_ = {0, 0};
  bool fixed_ = false;
};

}  // namespace

HWND WindowUnderPointer() {
  SystemWindows windows;
  return WindowFromBits(WindowUnderPointer(windows));
}

HWND WindowUnderPoint(POINT at) {
  SystemWindows windows(at);
  return WindowFromBits(WindowUnderPointer(windows));
}
