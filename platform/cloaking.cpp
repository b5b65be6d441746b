#include "platform/cloaking.h"

#include <dwmapi.h>

#include <utility>

#include "platform/win_handles.h"

namespace {

using GetWindowAttribute = HRESULT(WINAPI*)(HWND window, DWORD attribute, void* value, DWORD size);

// Set once the window manager has answered for a window of ours; kept, with its
// library, while the program runs.
GetWindowAttribute getWindowAttribute = nullptr;

// The reasons the window manager gives for the window's cloak (DWM_CLOAKED_*), 0 when it
// is on screen; -1 when it did not answer.
long CloakReasons(GetWindowAttribute get, HWND window) {
  DWORD reasons = 0;
  return SUCCEEDED(get(window, DWMWA_CLOAKED, &reasons, sizeof reasons)) ? static_cast<long>(reasons) : -1;
}

bool AskWindowManager(HWND window) {
  return window && getWindowAttribute && CloakReasons(getWindowAttribute, window) > 0;
}

CloakQuery cloakQuery = AskWindowManager;

}  // namespace

void LearnWhetherWindowsCloak(HWND own) {
  if (getWindowAttribute || !own) return;
  // From the system's folder only: a dwmapi.dll beside the program is not ours to load.
  UniqueLibrary dwm{LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)};
  if (!dwm) return;
  const auto get = reinterpret_cast<GetWindowAttribute>(
      reinterpret_cast<void (*)()>(GetProcAddress(dwm.get(), "DwmGetWindowAttribute")));
  if (!get || CloakReasons(get, own) < 0) return;
  getWindowAttribute = get;
  dwm.release();  // loaded for as long as the program runs
}

bool WindowCloaked(HWND window) { return cloakQuery && cloakQuery(window); }

CloakQuery SetCloakQuery(CloakQuery query) { return std::exchange(cloakQuery, std::move(query)); }
