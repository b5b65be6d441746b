// Another program's windows for the tests: the utility works on windows it does not
// own, so its tests do too. Started with a title; creates
//   main     an overlapped top-level window with that title,
//   child    an edit control inside main,
//   owned    a pop-up owned by main,
//   tool     a top-level tool window with a client edge,
//   second   another overlapped top-level window,
//   layered  a top-level window its own program made layered, at alpha 200,
//   painted  a layered window that draws itself with UpdateLayeredWindow,
//   hiddenOwner    a top-level window never shown, which owns
//   ownedByHidden  a visible pop-up with a caption, as a program's dialogs and windows kept
//                  off the taskbar are,
//   topmost  a window in the topmost band,
//   ownDc    a top-level window whose class keeps its own device context (CS_OWNDC), as
//            OpenGL and game windows have, which cannot be layered,
// writes their handles as one line of decimal numbers to its standard output, and
// runs until it is terminated or its main window is closed. Posted the registered
// message "TovrinTestHost.Sleep", it stops answering for wParam milliseconds, as a
// program busy on its UI thread does. Posted "TovrinTestHost.Show" to one of its
// windows, it hides it (wParam 0), shows it (1) or shows it and hides it again at once
// (2), as a program does from its tray icon; with lParam 1 it reports each show as
// Windows does (EVENT_OBJECT_SHOW), which Wine does not. Sent "TovrinTestHost.RefuseHide",
// its windows refuse to be hidden from then on: it clears SWP_HIDEWINDOW in
// WM_WINDOWPOSCHANGING. Sent "TovrinTestHost.SlowStyle", each later change of one of its
// windows' styles keeps it in WM_STYLECHANGING for wParam milliseconds (INFINITE: until
// sent the message again with 0), answering sent messages meanwhile, as a program busy
// there does; "TovrinTestHost.InStyleChange" answers whether it is busy there now. Sent
// "TovrinTestHost.Repaint", the window that draws its own layers draws
// them again and answers whether the system took them. Sent "TovrinTestHost.LayOut",
// from then on it lays itself out for wParam milliseconds each time one of its windows
// is shown, taking no message meanwhile. Sent "TovrinTestHost.ReportShows", it reports
// every show of its windows from then on as Windows does (EVENT_OBJECT_SHOW). Sent
// "TovrinTestHost.ShowAgain" to one of its windows, the next time that window is hidden
// its program shows it again at once, and hides it itself wParam milliseconds later;
// "TovrinTestHost.ShowingAgain" answers whether that is still to come. Sent
// "TovrinTestHost.PutOnTop" to one of its windows, its program puts it in the topmost
// band itself. Sent "TovrinTestHost.SendToStalled" with wParam 1, its UI thread goes into
// a SendMessage to a thread of its own that stalls, as a program inside its own
// SendMessage to another thread or in a COM wait: it answers messages sent to it
// meanwhile and takes nothing posted; with wParam 0 the stalled thread is let go, and the
// UI thread takes what was posted meanwhile; with wParam 2 it answers whether it has yet
// to get back to what was posted, with 3 whether it is inside that SendMessage now. Posted "TovrinTestHost.HideLater" to one of its windows,
// it hides it in turn with what else is posted, as Windows delivers ShowWindowAsync's
// event to another thread, and Wine does not. Sent "TovrinTestHost.OwnedFollow", from then
// on a window of its that leaves the topmost band takes the windows it owns out with it,
// as Windows does (SetWindowPos) and Wine does not. Sent "TovrinTestHost.Tooltips" to one
// of its windows, it makes wParam windows that window owns in the topmost band, hidden as
// tooltips are, or visible where lParam is not 0, and answers how many it made. Posted "TovrinTestHost.ShowSlowly" to
// one of its hidden windows, its program shows it itself, first spending wParam
// milliseconds in WM_SHOWWINDOW, where the window is not visible yet, taking no message
// meanwhile; the window carries the property "TovrinTestHost.Showing" while it is in there.
// Each window counts the changes of its extended style and the hides it has taken, in
// its property "TovrinTestHost.ChangesTaken", so that a test can tell whether anything
// was asked of it at all.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

UINT sleepMessage = 0, showMessage = 0;
UINT refuseHideMessage = 0, slowStyleMessage = 0, inStyleChangeMessage = 0, repaintMessage = 0;
UINT layOutMessage = 0, reportShowsMessage = 0, showAgainMessage = 0, showingAgainMessage = 0, putOnTopMessage = 0;
UINT ownedFollowMessage = 0, tooltipsMessage = 0;
bool ownedFollow = false;
HWND leavingTheBand = nullptr;  // in the topmost band as it began to move
bool refuseHide = false;
DWORD slowStyle = 0;
bool inStyleChange = false;
DWORD layOutMilliseconds = 0;
bool reportShows = false;

// A SendMessage to a thread of its own that stalls until let go.
UINT sendToStalledMessage = 0, hideLaterMessage = 0;

// Its own show of a window, slow before the window is visible: the program lays it out in
// WM_SHOWWINDOW.
UINT showSlowlyMessage = 0;
DWORD showSlowlyFor = 0;
constexpr wchar_t kShowingProperty[] = L"TovrinTestHost.Showing";
constexpr wchar_t kChangesTakenProperty[] = L"TovrinTestHost.ChangesTaken";
constexpr UINT kSendToStalledNow = WM_APP + 2;
constexpr UINT kBackToQueue = WM_APP + 3;
HWND stalledWindow = nullptr;  // the stalled thread's, message-only
HANDLE letGo = nullptr;        // manual reset
bool awayFromQueue = false;    // from the request until back to what was posted meanwhile
bool inSend = false;

LRESULT CALLBACK StalledProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    WaitForSingleObject(letGo, INFINITE);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

DWORD WINAPI StalledThread(void* ready) {
  stalledWindow = CreateWindowExW(0, L"TovrinTestHostStalled", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  SetEvent(static_cast<HANDLE>(ready));
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

// Answers the request at once; the SendMessage comes once the UI thread is back at its queue.
LRESULT SendToStalled(HWND window, WPARAM what) {
  if (what == 2) return awayFromQueue;
  if (what == 3) return inSend;
  if (what == 0) {
    if (letGo) SetEvent(letGo);
    return 0;
  }
  if (!stalledWindow) {
    letGo = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, StalledThread, ready, 0, nullptr);
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    CloseHandle(thread);
  }
  ResetEvent(letGo);
  awayFromQueue = true;
  PostMessageW(window, kSendToStalledNow, 0, 0);
  return 0;
}

void SendToStalledNow(HWND window) {
  inSend = true;
  SendMessageW(stalledWindow, WM_APP, 0, 0);
  inSend = false;
  // Behind whatever was posted while it waited.
  PostMessageW(window, kBackToQueue, 0, 0);
}

// A window its program shows again once it is hidden, then hides itself later.
constexpr UINT kShowAgainNow = WM_APP + 1;
constexpr UINT_PTR kHideItselfTimer = 1;
HWND showAgainWindow = nullptr;
DWORD hideItselfAfter = 0;
bool shownAgain = false;  // shown again, and waiting to hide it itself

LRESULT RepaintOwnLayers(HWND window);

// Inside WM_STYLECHANGING: the program is busy, but takes the messages sent to it.
void BusyInStyleChange() {
  inStyleChange = true;
  const ULONGLONG start = GetTickCount64();
  const DWORD length = slowStyle;
  while (slowStyle) {
    const ULONGLONG spent = GetTickCount64() - start;
    if (length != INFINITE && spent >= length) break;
    const DWORD left = length == INFINITE ? INFINITE : static_cast<DWORD>(length - spent);
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_SENDMESSAGE) == WAIT_OBJECT_0) {
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  inStyleChange = false;
}

void ShowAsAsked(HWND window, WPARAM command, LPARAM reported) {
  if (command != 0) {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    if (reported) NotifyWinEvent(EVENT_OBJECT_SHOW, window, OBJID_WINDOW, CHILDID_SELF);
  }
  if (command != 1) ShowWindow(window, SW_HIDE);
}

// Every show and hide of its windows passes here, whoever asked for it.
void ShownOrHidden(HWND window, const WINDOWPOS& pos) {
  if (pos.flags & SWP_SHOWWINDOW) {
    if (reportShows) NotifyWinEvent(EVENT_OBJECT_SHOW, window, OBJID_WINDOW, CHILDID_SELF);
    // Laying itself out as it comes up, as many programs do: it takes nothing meanwhile.
    if (layOutMilliseconds) Sleep(layOutMilliseconds);
  }
  // Shown again once the hide is over, in its program's own turn.
  if ((pos.flags & SWP_HIDEWINDOW) && window == showAgainWindow && !shownAgain)
    PostMessageW(window, kShowAgainNow, 0, 0);
}

void ShowAgainThenHideItself(HWND window) {
  shownAgain = true;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  SetTimer(window, kHideItselfTimer, hideItselfAfter, nullptr);
}

void HideItself(HWND window) {
  KillTimer(window, kHideItselfTimer);
  showAgainWindow = nullptr;
  shownAgain = false;
  ShowWindow(window, SW_HIDE);
}

// Wine keeps an owned window in the band while its owner is right below it: the owner
// goes to the bottom for the move, and back to the top of the ordinary windows after.
BOOL CALLBACK OutOfTheBandWithItsOwner(HWND window, LPARAM owner) {
  constexpr UINT kOnlyOrder = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
  HWND ownerWindow = reinterpret_cast<HWND>(owner);
  const bool onTop = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  if (GetWindow(window, GW_OWNER) == ownerWindow && onTop) {
    SetWindowPos(ownerWindow, HWND_BOTTOM, 0, 0, 0, 0, kOnlyOrder);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kOnlyOrder);
    SetWindowPos(ownerWindow, HWND_TOP, 0, 0, 0, 0, kOnlyOrder);
  }
  return TRUE;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY && GetWindowLongPtrW(window, GWLP_USERDATA) == 1) PostQuitMessage(0);
  if (message == sleepMessage && sleepMessage) {
    Sleep(static_cast<DWORD>(wParam));
    return 0;
  }
  if (message == showMessage && showMessage) {
    ShowAsAsked(window, wParam, lParam);
    return 0;
  }
  if (message == refuseHideMessage && refuseHideMessage) {
    refuseHide = true;
    return 0;
  }
  if (message == slowStyleMessage && slowStyleMessage) {
    slowStyle = static_cast<DWORD>(wParam);
    return 0;
  }
  if (message == inStyleChangeMessage && inStyleChangeMessage) return inStyleChange;
  if (message == repaintMessage && repaintMessage) return RepaintOwnLayers(window);
  if (message == layOutMessage && layOutMessage) {
    layOutMilliseconds = static_cast<DWORD>(wParam);
    return 0;
  }
  if (message == reportShowsMessage && reportShowsMessage) {
    reportShows = true;
    return 0;
  }
  if (message == showAgainMessage && showAgainMessage) {
    showAgainWindow = window;
    hideItselfAfter = static_cast<DWORD>(wParam);
    shownAgain = false;
    return 0;
  }
  if (message == showingAgainMessage && showingAgainMessage) return showAgainWindow != nullptr;
  if (message == tooltipsMessage && tooltipsMessage) {
    LRESULT made = 0;
    const DWORD style = lParam ? WS_POPUP | WS_CAPTION | WS_VISIBLE : WS_POPUP;
    for (WPARAM i = 0; i < wParam; ++i)
      made += CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"TovrinTestHost", L"owned on top", style, 240, 240,
                              120, 80, window, nullptr, GetModuleHandleW(nullptr), nullptr) != nullptr;
    return made;
  }
  if (message == putOnTopMessage && putOnTopMessage) {
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    return 0;
  }
  if (message == sendToStalledMessage && sendToStalledMessage) return SendToStalled(window, wParam);
  if (message == kSendToStalledNow) {
    SendToStalledNow(window);
    return 0;
  }
  if (message == kBackToQueue) {
    awayFromQueue = false;
    return 0;
  }
  if (message == showSlowlyMessage && showSlowlyMessage) {
    showSlowlyFor = static_cast<DWORD>(wParam);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    showSlowlyFor = 0;
    return 0;
  }
  if (message == WM_SHOWWINDOW && wParam && showSlowlyFor) {
    SetPropW(window, kShowingProperty, reinterpret_cast<HANDLE>(1));
    Sleep(showSlowlyFor);
    RemovePropW(window, kShowingProperty);
  }
  if (message == hideLaterMessage && hideLaterMessage) {
    ShowWindow(window, SW_HIDE);
    return 0;
  }
  if (message == kShowAgainNow && window == showAgainWindow) {
    ShowAgainThenHideItself(window);
    return 0;
  }
  if (message == WM_TIMER && wParam == kHideItselfTimer) {
    HideItself(window);
    return 0;
  }
  if (message == ownedFollowMessage && ownedFollowMessage) {
    ownedFollow = true;
    return 0;
  }
  if (message == WM_WINDOWPOSCHANGING && ownedFollow && (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST))
    leavingTheBand = window;
  if (message == WM_WINDOWPOSCHANGED && window == leavingTheBand) {
    leavingTheBand = nullptr;
    if (!(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST))
      EnumThreadWindows(GetCurrentThreadId(), OutOfTheBandWithItsOwner, reinterpret_cast<LPARAM>(window));
  }
  if (message == WM_WINDOWPOSCHANGED) ShownOrHidden(window, *reinterpret_cast<const WINDOWPOS*>(lParam));
  if ((message == WM_STYLECHANGING && static_cast<int>(wParam) == GWL_EXSTYLE) || (message == WM_SHOWWINDOW && !wParam))
    SetPropW(window, kChangesTakenProperty,
             reinterpret_cast<HANDLE>(reinterpret_cast<UINT_PTR>(GetPropW(window, kChangesTakenProperty)) + 1));
  if (message == WM_STYLECHANGING && slowStyle) BusyInStyleChange();
  if (message == WM_WINDOWPOSCHANGING && refuseHide) reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_HIDEWINDOW;
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND Make(DWORD exStyle, const std::wstring& title, DWORD style, int x, int y, HWND parent, int width = 360,
          int height = 240) {
  return CreateWindowExW(exStyle, L"TovrinTestHost", title.c_str(), style, x, y, width, height, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// A half-transparent green square in per-pixel alpha, handed to the system; whether it
// took it.
BOOL PaintWithOwnLayers(HWND window, int x, int y, int size) {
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
  const BOOL taken = UpdateLayeredWindow(window, screen, &at, &extent, memory, &origin, 0, &blend, ULW_ALPHA);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return taken;
}

LRESULT RepaintOwnLayers(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return PaintWithOwnLayers(window, r.left, r.top, r.right - r.left);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  sleepMessage = RegisterWindowMessageW(L"TovrinTestHost.Sleep");
  showMessage = RegisterWindowMessageW(L"TovrinTestHost.Show");
  refuseHideMessage = RegisterWindowMessageW(L"TovrinTestHost.RefuseHide");
  slowStyleMessage = RegisterWindowMessageW(L"TovrinTestHost.SlowStyle");
  inStyleChangeMessage = RegisterWindowMessageW(L"TovrinTestHost.InStyleChange");
  repaintMessage = RegisterWindowMessageW(L"TovrinTestHost.Repaint");
  layOutMessage = RegisterWindowMessageW(L"TovrinTestHost.LayOut");
  reportShowsMessage = RegisterWindowMessageW(L"TovrinTestHost.ReportShows");
  showAgainMessage = RegisterWindowMessageW(L"TovrinTestHost.ShowAgain");
  showingAgainMessage = RegisterWindowMessageW(L"TovrinTestHost.ShowingAgain");
  putOnTopMessage = RegisterWindowMessageW(L"TovrinTestHost.PutOnTop");
  ownedFollowMessage = RegisterWindowMessageW(L"TovrinTestHost.OwnedFollow");
  tooltipsMessage = RegisterWindowMessageW(L"TovrinTestHost.Tooltips");
  sendToStalledMessage = RegisterWindowMessageW(L"TovrinTestHost.SendToStalled");
  hideLaterMessage = RegisterWindowMessageW(L"TovrinTestHost.HideLater");
  showSlowlyMessage = RegisterWindowMessageW(L"TovrinTestHost.ShowSlowly");
  WNDCLASSW host{};
  host.lpfnWndProc = HostProc;
  host.hInstance = instance;
  host.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  host.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  host.lpszClassName = L"TovrinTestHost";
  RegisterClassW(&host);
  WNDCLASSW ownDcClass = host;
  ownDcClass.style = CS_OWNDC;
  ownDcClass.lpszClassName = L"TovrinTestHostOwnDC";
  RegisterClassW(&ownDcClass);
  WNDCLASSW stalledClass{};
  stalledClass.lpfnWndProc = StalledProc;
  stalledClass.hInstance = instance;
  stalledClass.lpszClassName = L"TovrinTestHostStalled";
  RegisterClassW(&stalledClass);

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

  // Small and low down, clear of the main window of the program under test and of
  // where the tests point and click.
  HWND hiddenOwner = Make(0, title + L" hidden owner", WS_OVERLAPPEDWINDOW, 600, 720, nullptr);
  HWND ownedByHidden = Make(0, title + L" owned by hidden", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 600, 760,
                            hiddenOwner, 240, 160);
  HWND topmost = Make(WS_EX_TOPMOST, title + L" topmost", WS_POPUP | WS_CAPTION | WS_VISIBLE, 860, 900, nullptr,
                      120, 80);

  HWND ownDc = CreateWindowExW(0, L"TovrinTestHostOwnDC", (title + L" own dc").c_str(), WS_OVERLAPPEDWINDOW, 1000, 720,
                               240, 160, nullptr, nullptr, instance, nullptr);
  ShowWindow(ownDc, SW_SHOWNOACTIVATE);

  char line[260];
  const HWND windows[] = {main,   child,       owned,         tool,    second, layered,
                          painted, hiddenOwner, ownedByHidden, topmost, ownDc};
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
