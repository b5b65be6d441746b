// The windows the picker never designates: the desktop (the system's desktop window, the
// shell's and the windows that draw the desktop, Progman and WorkerW), the taskbars
// (Shell_TrayWnd, Shell_SecondaryTrayWnd) and this program's own windows, each with all
// of its children. A switch would hide the taskbar or the desktop, or make them layered
// and topmost, and would act on the program's own window from inside itself.
#include "picker/picker_win32.h"

#include <initializer_list>

namespace {

bool IsShellClass(HWND window) {
  wchar_t name[32];
  if (!GetClassNameW(window, name, 32)) return false;
  for (const wchar_t* shell : {L"Progman", L"WorkerW", L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd"})
    if (lstrcmpW(name, shell) == 0) return true;
  return false;
}

}  // namespace

bool OffLimits(HWND window) {
  if (!window) return false;
  HWND desktop = GetDesktopWindow();
  HWND root = GetAncestor(window, GA_ROOT);  // none for the desktop window itself
  if (!root) root = window;
  if (root == desktop || window == desktop || root == GetShellWindow()) return true;
  DWORD processId = 0;
  GetWindowThreadProcessId(root, &processId);
  return processId == GetCurrentProcessId() || IsShellClass(root);
}
