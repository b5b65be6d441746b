// The main window built as directly as Win32 allows, for the benchmark to compare the
// start of tovrin.exe with: the same common-controls manifest, the same 25 controls
// (23 windows made with CreateWindowEx at the same places, with the same styles, texts
// and font, slider ranges and check marks; the two timers are no windows until they
// run), the same icons from the same files, the tray icon, then the same two hotkeys
// and the window shown. No forms layer, no table, no events bound: what tovrin.exe
// takes at start beyond this is what its forms layer and its own start-up cost.
//
//   reference_window.exe
//
// Its window, of class TovrinBenchReferenceWindow, is shown once the hotkeys are held.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include "core/controls.h"

namespace {

// The bench finds this window by this class.
constexpr wchar_t kClass[] = L"TovrinBenchReferenceWindow";
constexpr int kIconId = 1, kCursorId = 2;  // reference_window.rc
// Message the tray icon sends to the window.
constexpr UINT kTrayCallback = WM_APP + 1;

// One child control: id, class, style bits added to WS_CHILD, extended style, and a rectangle in
// 96-dpi units that wWinMain scales at creation.
struct Row {
  int id;
  const wchar_t* className;
  DWORD style, exStyle;
  int left, top, width, height;
  const wchar_t* text;
};

constexpr DWORD kLabel = SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;
constexpr DWORD kEdit = WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER;
constexpr DWORD kCheckBox = WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE | BS_LEFT | BS_VCENTER;
constexpr DWORD kSlider = WS_TABSTOP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS;
constexpr DWORD kPicture = SS_ICON | SS_CENTERIMAGE;
// Every row carries kShown except the last two edit boxes, which are made hidden.
constexpr DWORD kShown = WS_VISIBLE;

// Made in this order, which also fixes their z-order and so the order Tab moves through the
// WS_TABSTOP controls.
const Row kRows[] = {
    {标签5, L"STATIC", kShown | kLabel, 0, 8, 7, 152, 24, L"拽动到要切换出现的窗口上:"},
    {图片框1, L"STATIC", kShown | kPicture, 0, 162, 4, 34, 31, L""},
    {标签10, L"STATIC", kShown | kLabel, 0, 208, 7, 320, 24, L""},
    {标签1, L"STATIC", kShown | kLabel, 0, 8, 38, 56, 24, L"窗口1:"},
    {编辑框2, L"EDIT", kShown | kEdit, WS_EX_CLIENTEDGE, 80, 38, 448, 24, L""},
    {滑块条1, TRACKBAR_CLASSW, kShown | kSlider, 0, 112, 69, 400, 30, L""},
    {标签2, L"STATIC", kShown | kLabel, 0, 8, 72, 105, 24, L"窗口渐变速度 快"},
    {标签3, L"STATIC", kShown | kLabel, 0, 518, 75, 24, 24, L"慢"},
    {标签4, L"STATIC", kShown | kLabel, 0, 8, 110, 72, 24, L"自定义热键:"},
    {热键框, L"EDIT", kShown | kEdit | ES_READONLY, WS_EX_CLIENTEDGE, 86, 110, 154, 25, L""},
    {按钮1, L"BUTTON", kShown | kButton, 0, 288, 107, 248, 31, L"切换/隐藏对应窗口(`)"},
    {标签6, L"STATIC", kShown | kLabel, 0, 8, 144, 144, 24, L"拽动到要变透明的窗口上:"},
    {图片框2, L"STATIC", kShown | kPicture, 0, 157, 141, 34, 31, L""},
    {标签7, L"STATIC", kShown | kLabel, 0, 8, 180, 56, 24, L"窗口2:"},
    {编辑框3, L"EDIT", kShown | kEdit, WS_EX_CLIENTEDGE, 85, 180, 448, 24, L""},
    {标签9, L"STATIC", kShown | kLabel, 0, 8, 221, 88, 24, L"窗口透明度 透"},
    {滑块条2, TRACKBAR_CLASSW, kShown | kSlider, 0, 96, 218, 400, 30, L""},
    {标签8, L"STATIC", kShown | kLabel, 0, 518, 221, 24, 24, L"实"},
    {选择框1, L"BUTTON", kShown | kCheckBox, 0, 19, 263, 104, 24, L"窗口1渐变出现"},
    {选择框2, L"BUTTON", kShown | kCheckBox, 0, 144, 263, 120, 24, L"窗口2同时隐藏"},
    {显示窗口, L"BUTTON", kShown | kButton, 0, 288, 260, 248, 31, L"显示窗口2(Ctrl+1)"},
    {编辑框1, L"EDIT", kEdit, WS_EX_CLIENTEDGE, 40, 445, 88, 24, L""},
    {编辑框4, L"EDIT", kEdit, WS_EX_CLIENTEDGE, 288, 448, 88, 24, L""},
};

void SetUpSlider(HWND slider, int minimum, int maximum, int position) {
  SendMessageW(slider, TBM_SETRANGEMIN, FALSE, minimum);
  SendMessageW(slider, TBM_SETRANGEMAX, FALSE, maximum);
  SendMessageW(slider, TBM_SETPAGESIZE, 0, 5);
  SendMessageW(slider, TBM_SETLINESIZE, 0, 1);
  SendMessageW(slider, TBM_SETTICFREQ, 60, 0);
  SendMessageW(slider, TBM_SETPOS, TRUE, position);
}

// The window and uID 1 identify the icon, so the same data with a null icon serves to delete it.
NOTIFYICONDATAW TrayData(HWND window, HICON icon) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = 1;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallback;
  data.hIcon = icon;
  lstrcpynW(data.szTip, L"reference_window", ARRAYSIZE(data.szTip));
  return data;
}

LRESULT CALLBACK ReferenceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    NOTIFYICONDATAW data = TrayData(window, nullptr);
    // The tray icon is removed here, while its owning window still exists.
    Shell_NotifyIconW(NIM_DELETE, &data);
    PostQuitMessage(0);
    return 0;
  }
  // The hotkey box is read-only, yet white like the boxes one types into.
  if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == GetDlgItem(window, 热键框)) {
    // Sets the background behind the text; the returned brush paints the rest of the box.
    SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Loads the icon at the exact size the given metrics ask, so the large and small icons are
// separate images.
HICON Icon(HINSTANCE instance, int metricX, int metricY) {
  return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, GetSystemMetrics(metricX),
                                       GetSystemMetrics(metricY), 0));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // Registers the trackbar class before any TRACKBAR_CLASSW window is made.
  INITCOMMONCONTROLSEX common{sizeof common, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);

  WNDCLASSEXW reference{};
  reference.cbSize = sizeof reference;
  reference.lpfnWndProc = ReferenceProc;
  reference.hInstance = instance;
  reference.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour index plus one stands for that colour as a class brush.
  reference.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  reference.hIcon = Icon(instance, SM_CXICON, SM_CYICON);
  reference.hIconSm = Icon(instance, SM_CXSMICON, SM_CYSMICON);
  reference.lpszClassName = kClass;
  RegisterClassExW(&reference);

  const int dpi = static_cast<int>(GetDpiForSystem());
  // MulDiv rounds: at 144 dpi, 561 becomes 842 and 341 becomes 512.
  auto scaled = [dpi](int value) { return MulDiv(value, dpi, USER_DEFAULT_SCREEN_DPI); };
  const int width = scaled(561), height = scaled(341);
  // Centred on the primary screen.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  HWND window = CreateWindowExW(WS_EX_APPWINDOW, kClass, L"reference_window", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                left, top, width, height, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;

  // All controls share the stock GUI font; FALSE skips a redraw, as nothing is shown yet.
  const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const HCURSOR picker = LoadCursorW(instance, MAKEINTRESOURCEW(kCursorId));
  for (const Row& row : kRows) {
    // The id goes in the menu parameter, as child windows take it, so GetDlgItem finds each
    // control.
    HWND control = CreateWindowExW(row.exStyle, row.className, row.text, WS_CHILD | row.style, scaled(row.left),
                                   scaled(row.top), scaled(row.width), scaled(row.height), window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The two picture boxes show the picker cursor from the resources.
    if (row.id == 图片框1 || row.id == 图片框2)
      SendMessageW(control, STM_SETIMAGE, IMAGE_CURSOR, reinterpret_cast<LPARAM>(picker));
  }
  // 滑块条1 runs 1 to 300 starting at 30; 滑块条2 runs 0 to 255 starting at 255.
  SetUpSlider(GetDlgItem(window, 滑块条1), 1, 300, 30);
  SetUpSlider(GetDlgItem(window, 滑块条2), 0, 255, 255);
  CheckDlgButton(window, 选择框1, BST_CHECKED);
  CheckDlgButton(window, 选择框2, BST_CHECKED);

  // Ids 1 and 2 are Ctrl+1 and the grave accent. They are registered before the window is shown,
  // because the bench probes the hotkey only once the window is visible, and an earlier probe
  // could take the key.
  RegisterHotKey(window, 1, MOD_CONTROL | MOD_NOREPEAT, '1');
  RegisterHotKey(window, 2, MOD_NOREPEAT, VK_OEM_3);
  // The tray icon is added after the hotkeys and before the window is shown.
  NOTIFYICONDATAW tray = TrayData(window, Icon(instance, SM_CXSMICON, SM_CYSMICON));
  Shell_NotifyIconW(NIM_ADD, &tray);
  ShowWindow(window, SW_SHOW);
  // Keyboard focus starts in 编辑框2.
  SetFocus(GetDlgItem(window, 编辑框2));

  MSG msg;
  // The loop ends on WM_QUIT, for which GetMessageW returns 0, and on an error, -1.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // IsDialogMessageW moves Tab between the WS_TABSTOP controls; a message it handles is not
    // translated or dispatched again.
    if (IsDialogMessageW(window, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
