#include "core/layering.h"

namespace {

void SetOwnAttributes(HWND window, const Layering& before) {
  SetLayeredWindowAttributes(window, before.key, before.alpha, before.flags);
}

}  // namespace

// Every other bit of the extended style stays as it is now, whatever the program set
// in the meantime.
void DropLayered(HWND window) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  if (!(style & WS_EX_LAYERED)) return;
  SetWindowLongPtrW(window, GWL_EXSTYLE, style & ~LONG_PTR{WS_EX_LAYERED});
  // The system frees what layering kept; the window draws itself anew.
  RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

Layering LayeringOf(HWND window) {
  Layering layering;
  layering.layered = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
  if (layering.layered)
    layering.readable = GetLayeredWindowAttributes(window, &layering.key, &layering.alpha, &layering.flags) != FALSE;
  return layering;
}

bool CannotBeLayered(HWND window) {
  return (GetClassLongPtrW(window, GCL_STYLE) & (CS_OWNDC | CS_CLASSDC)) != 0;
}

bool SameLayering(const Layering& now, const Layering& before) {
  if (now.layered != before.layered) return false;
  if (!before.layered || !before.readable) return true;
  if (!now.readable || now.flags != before.flags) return false;
  return (!(before.flags & LWA_ALPHA) || now.alpha == before.alpha) &&
         (!(before.flags & LWA_COLORKEY) || now.key == before.key);
}

void ApplyLayering(HWND window, const Layering& layering) {
  if (!layering.layered) {
    DropLayered(window);
  } else if (layering.readable) {
    SetOwnAttributes(window, layering);
  }
}
