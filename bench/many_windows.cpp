// A crowded desktop for the benchmark: another program with many top-level windows, as
// a user with many windows open has. tovrin.exe walks the top-level windows as it
// starts and as it ends; none of these is ever changed by it.
//
//   many_windows.exe COUNT
//
// Makes COUNT small visible pop-ups of class TovrinBenchManyWindows, none of them
// activated, then one more, hidden, titled kReadyTitle once all are there. Runs until
// it is terminated.
#include <windows.h>

#include <cwchar>

namespace {

constexpr wchar_t kClass[] = L"TovrinBenchManyWindows";
constexpr wchar_t kReadyTitle[] = L"all windows made";
constexpr int kSide = 6;  // px; in rows of 50 along the top left of the screen
constexpr int kPerRow = 50;

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (__argc < 2) return 2;
  const int count = static_cast<int>(std::wcstol(__wargv[1], nullptr, 10));

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  windowClass.lpszClassName = kClass;
  RegisterClassW(&windowClass);
  for (int i = 0; i < count; ++i) {
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClass, L"one of many", WS_POPUP,
                                  (i % kPerRow) * kSide, (i / kPerRow) * kSide, kSide, kSide, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
  }
  CreateWindowW(kClass, kReadyTitle, WS_POPUP, 0, 0, kSide, kSide, nullptr, nullptr, instance, nullptr);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
