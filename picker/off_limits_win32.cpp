// The windows the picker never designates: the desktop (the system's desktop window, the
// shell's and the windows that draw the desktop, Progman and WorkerW), the taskbars
// (Shell_TrayWnd, Shell_SecondaryTrayWnd) and this program's own windows, each with all
// of its children, and the windows they own: a switch acts on the top-level owner of the
// window designated, and would hide the taskbar or the desktop, or make them layered and
// topmost, or act on the program's own window from inside itself.
#include "picker/picker_win32.h"

#include <initializer_list>

#include "core/window_helpers.h"

namespace {

bool IsShellClass(HWND window) {
  wchar_t name[32];
  if (!GetClassNameW(window, name, 32)) return false;
  for (const wchar_t* shell : {L"Progman", L"WorkerW", L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd"})
    if (lstrcmpW(name, shell) == 0) return true;
  return false;
}

bool OffLimitsTopLevel(HWND root) {
  if (root == GetDesktopWindow() || root == GetShellWindow()) return true;
  DWORD processId = 0;
  GetWindowThreadProcessId(root, &processId);
  return processId == GetCurrentProcessId() || IsShellClass(root);
}

}  // namespace

bool OffLimits(HWND window) {
  if (!window) return false;
  if (window == GetDesktopWindow()) return true;
  HWND root = GetAncestor(window, GA_ROOT);  // none for the desktop window itself
  if (!root) root = window;
  if (OffLimitsTopLevel(root)) return true;
  // The window a switch would act on: its owner's, where the owner is one the user sees.
  HWND actedOn = RootOwnerOf(root);
  return actedOn && actedOn != root && OffLimitsTopLevel(actedOn);
}
