// Another program's windows for the tests: the utility works on windows it does not
// own, so its tests do too. Started with a title; creates
//   main     an overlapped top-level window with that title,
//   child    an edit control inside main,
//   owned    a pop-up owned by main,
//   tool     a top-level tool window with a client edge,
//   second   another overlapped top-level window,
//   layered  a top-level window its own program made layered, at alpha 200,
//   painted  a layered window that draws itself with UpdateLayeredWindow,
// writes their handles as one line of decimal numbers to its standard output, and
// runs until it is terminated or its main window is closed. Posted the registered
// message "TovrinTestHost.Sleep", it stops answering for wParam milliseconds, as a
// program busy on its UI thread does. Sent "TovrinTestHost.RefuseHide", its windows
// refuse to be hidden from then on: it clears SWP_HIDEWINDOW in WM_WINDOWPOSCHANGING.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

UINT sleepMessage = 0;
UINT refuseHideMessage = 0;
bool refuseHide = false;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY && GetWindowLongPtrW(window, GWLP_USERDATA) == 1) PostQuitMessage(0);
  if (message == sleepMessage && sleepMessage) {
    Sleep(static_cast<DWORD>(wParam));
    return 0;
  }
  if (message == refuseHideMessage && refuseHideMessage) {
    refuseHide = true;
    return 0;
  }
  if (message == WM_WINDOWPOSCHANGING && refuseHide) reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_HIDEWINDOW;
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND Make(DWORD exStyle, const std::wstring& title, DWORD style, int x, int y, HWND parent, int width = 360,
          int height = 240) {
  return CreateWindowExW(exStyle, L"TovrinTestHost", title.c_str(), style, x, y, width, height, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// A half-transparent green square in per-pixel alpha, handed to the system once.
void PaintWithOwnLayers(HWND window, int x, int y, int size) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  for (int i = 0; i < size * size; ++i) static_cast<DWORD*>(bits)[i] = 0x80008000;  // premultiplied
  HGDIOBJ old = SelectObject(memory, bitmap);
  POINT at{x, y}, origin{0, 0};
  SIZE extent{size, size};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(window, screen, &at, &extent, memory, &origin, 0, &blend, ULW_ALPHA);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  sleepMessage = RegisterWindowMessageW(L"TovrinTestHost.Sleep");
  refuseHideMessage = RegisterWindowMessageW(L"TovrinTestHost.RefuseHide");
  WNDCLASSW host{};
  host.lpfnWndProc = HostProc;
  host.hInstance = instance;
  host.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  host.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  host.lpszClassName = L"TovrinTestHost";
  RegisterClassW(&host);

  const std::wstring title = commandLine && *commandLine ? commandLine : L"Tovrin test host";
  HWND main = Make(0, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 120, nullptr);
  SetWindowLongPtrW(main, GWLP_USERDATA, 1);
  HWND child = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 20, 20, 120, 24, main, nullptr,
                               instance, nullptr);
  HWND owned = Make(0, title + L" owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 200, main);
  HWND tool = Make(WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE, title + L" tool", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 300,
                   300, nullptr);
  HWND second = Make(0, title + L" second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 150, nullptr);
  // Below the others, clear of where the tests point and click.
  HWND layered = Make(WS_EX_LAYERED, title + L" layered", WS_OVERLAPPEDWINDOW, 20, 720, nullptr);
  SetLayeredWindowAttributes(layered, 0, 200, LWA_ALPHA);
  ShowWindow(layered, SW_SHOWNOACTIVATE);
  HWND painted = Make(WS_EX_LAYERED, title + L" painted", WS_POPUP, 420, 760, nullptr, 120, 120);
  PaintWithOwnLayers(painted, 420, 760, 120);
  ShowWindow(painted, SW_SHOWNOACTIVATE);

  char line[160];
  const HWND windows[] = {main, child, owned, tool, second, layered, painted};
  int length = 0;
  for (HWND w : windows)
    length += std::snprintf(line + length, sizeof line - length, "%ld ", static_cast<long>(reinterpret_cast<intptr_t>(w)));
  line[length - 1] = '\n';
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
  CloseHandle(GetStdHandle(STD_OUTPUT_HANDLE));

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
