// A form built from its control table: the window classes, the window centred on the
// primary screen at its DPI, and one Win32 control per row, each set up as its kind
// needs (edit boxes report keys, sliders take their range, picture boxes paint).
// The rows themselves are built by the control:: functions, so a table reads like the
// description of the window.
#include "platform/form.h"

#include <commctrl.h>

#include "platform/events.h"
#include "platform/form_internal.h"
#include "platform/gbk.h"

using namespace form_parts;

namespace {

// The common controls and the picture box once; the class a form's description names,
// once for each name. False when a class could not be registered; GetLastError says why.
bool RegisterClasses(const wchar_t* formClass, WNDPROC formProc, WNDPROC pictureBoxProc) {
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  if (!GetClassInfoExW(GetModuleHandleW(nullptr), formClass, &form)) {
    form = WNDCLASSEXW{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = formProc;
    form.hInstance = GetModuleHandleW(nullptr);
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = formClass;
    if (!RegisterClassExW(&form)) return false;
  }

  static bool registered = false;
  if (registered) return true;

  INITCOMMONCONTROLSEX common{sizeof common, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);

  // Double clicks are their own message, so a quick second press on a picker box is
  // not a second press.
  WNDCLASSEXW picture{};
  picture.cbSize = sizeof picture;
  picture.style = CS_DBLCLKS;
  picture.lpfnWndProc = pictureBoxProc;
  picture.hInstance = GetModuleHandleW(nullptr);
  picture.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  picture.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  picture.lpszClassName = kPictureBoxClass;
  if (!RegisterClassExW(&picture)) return false;
  registered = true;
  return true;
}

struct FormSearch {
  DWORD processId;
  bool found;
};

// A form's window carries the form property from its creation to its destruction,
// whatever its class: that, not a name, tells the run time's windows from others.
BOOL CALLBACK FindFormOfProcess(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<FormSearch*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  search.found = owner == search.processId && GetPropW(window, kFormProperty);
  return !search.found;
}

}  // namespace

bool ProcessHasForm(DWORD processId) {
  if (!processId) return false;
  FormSearch search{processId, false};
  EnumWindows(FindFormOfProcess, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

namespace control {
ControlSpec Label(int id, Bounds bounds, const char* caption) {
  ControlSpec s;
  s.id = id, s.kind = ControlKind::Label, s.bounds = bounds, s.text = caption;
  return s;
}
ControlSpec EditBox(int id, Bounds bounds) {
  ControlSpec s;
  s.id = id, s.kind = ControlKind::Edit, s.bounds = bounds, s.tabStop = true;
  return s;
}
ControlSpec HiddenEditBox(int id, Bounds bounds) {
  ControlSpec s = EditBox(id, bounds);
  s.visible = false;
  return s;
}
ControlSpec ReadOnlyEditBox(int id, Bounds bounds) {
  ControlSpec s = EditBox(id, bounds);
  s.readOnly = true;
  return s;
}
ControlSpec Button(int id, Bounds bounds, const char* caption) {
  ControlSpec s;
  s.id = id, s.kind = ControlKind::Button, s.bounds = bounds, s.text = caption, s.tabStop = true;
  return s;
}
ControlSpec CheckBox(int id, Bounds bounds, const char* caption, bool checked) {
  ControlSpec s;
  s.id = id, s.kind = ControlKind::CheckBox, s.bounds = bounds, s.text = caption, s.tabStop = true;
  s.checked = checked;
  return s;
}
ControlSpec Slider(int id, Bounds bounds, int32_t minimum, int32_t maximum, int32_t position, int32_t tickEvery) {
  ControlSpec s;
  s.id = id, s.kind = ControlKind::Slider, s.bounds = bounds, s.tabStop = true;
  s.minimum = minimum, s.maximum = maximum, s.position = position, s.tickEvery = tickEvery;
  return s;
}
ControlSpec PictureBox(int id, Bounds bounds) {
  ControlSpec s;
  s.id = id, s.kind = ControlKind::PictureBox, s.bounds = bounds;
  return s;
}
ControlSpec Timer(int id) {
  ControlSpec s;
  s.id = id, s.kind = ControlKind::Timer, s.visible = false;
  return s;
}
}  // namespace control

Form* Form::creating_ = nullptr;

Form::Form(FormSpec spec) : spec_(std::move(spec)) {}

Form::~Form() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

bool Form::Fail(CreationFailure::What what, const ControlSpec* control) {
  failure_.error = GetLastError();
  failure_.what = what;
  if (control) {
    failure_.controlKind = control->kind;
    failure_.controlId = control->id;
  }
  return false;
}

bool Form::Create(bool quitOnDestroy) {
  if (!RegisterClasses(spec_.className, WindowProc, PictureBoxProc)) return Fail(CreationFailure::What::WindowClass);
  SetMessageFilter(FilterKeys);
  quitOnDestroy_ = quitOnDestroy;
  taskbarCreatedMessage_ = RegisterWindowMessageW(L"TaskbarCreated");
  destroyRequest_ = RegisterWindowMessageW(kDestroyRequestName);
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  destroyCookie_ = static_cast<WPARAM>(now.QuadPart) ^ reinterpret_cast<WPARAM>(this) ^ GetCurrentProcessId();

  creating_ = this;
  HWND created = CreateWindowExW(WS_EX_APPWINDOW, spec_.className, Widen(spec_.title).c_str(),
                                 WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, spec_.outerWidth, spec_.outerHeight,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  creating_ = nullptr;
  if (!created) {
    window_ = nullptr;
    return Fail(CreationFailure::What::Window);
  }
  SetPropW(window_, kFormProperty, reinterpret_cast<HANDLE>(this));
  // Run elevated, the window would hear neither the shell's broadcast that the taskbar
  // is back (its icon would stay lost) nor the tray click that a second copy without
  // those rights posts to hand over. Either message from a program of lower rights
  // only adds the icon again or shows the window.
  ChangeWindowMessageFilterEx(window_, taskbarCreatedMessage_, MSGFLT_ALLOW, nullptr);
  ChangeWindowMessageFilterEx(window_, kTrayCallbackMessage, MSGFLT_ALLOW, nullptr);
  dpi_ = DpiOf(window_);
  UpdateFont();
  UpdateIcons();
  // Centred on the primary screen, each halving rounded toward zero.
  const int width = Scaled(spec_.outerWidth), height = Scaled(spec_.outerHeight);
  SetWindowPos(window_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // Watched from here, not before the controls: the hook is called at every window this
  // thread makes.
  for (const ControlSpec& spec : spec_.controls) {
    if (!CreateControl(spec)) {
      Fail(CreationFailure::What::Control, &spec);  // reads the error first
      WatchDestructionOfFormWindows();
      return false;
    }
  }
  WatchDestructionOfFormWindows();
  Raise(events.created);
  return true;
}

bool Form::CreateControl(const ControlSpec& spec) {
  if (spec.kind == ControlKind::Timer) {
    timerPeriods_[spec.id] = 0;
    return true;
  }
  DWORD style = WS_CHILD | (spec.visible ? WS_VISIBLE : 0) | (spec.tabStop ? WS_TABSTOP : 0);
  DWORD exStyle = 0;
  const wchar_t* className = L"STATIC";
  switch (spec.kind) {
    case ControlKind::Label:
      style |= SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX;  // one line, vertically centred, & is just &
      break;
    case ControlKind::Edit:
      className = L"EDIT";
      style |= ES_LEFT | ES_AUTOHSCROLL | (spec.readOnly ? ES_READONLY : 0);
      exStyle = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::Button:
      className = L"BUTTON";
      style |= BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER;
      break;
    case ControlKind::CheckBox:
      className = L"BUTTON";
      style |= BS_AUTOCHECKBOX | BS_MULTILINE | BS_LEFT | BS_VCENTER;
      break;
    case ControlKind::Slider:
      className = TRACKBAR_CLASSW;
      style |= TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS;
      break;
    case ControlKind::PictureBox:
      className = kPictureBoxClass;
      break;
    case ControlKind::Timer:
      break;
  }
  const Bounds b = Scaled(spec.bounds);
  HWND handle = CreateWindowExW(exStyle, className, Widen(spec.text).c_str(), style, b.left, b.top, b.width, b.height,
                                window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)),
                                GetModuleHandleW(nullptr), nullptr);
  if (!handle) return false;
  handles_[spec.id] = handle;
  SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  switch (spec.kind) {
    case ControlKind::Edit:
      ReportKeysOf(handle);
      break;
    case ControlKind::CheckBox:
      SendMessageW(handle, BM_SETCHECK, spec.checked ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case ControlKind::Slider:
      SendMessageW(handle, TBM_SETRANGEMIN, FALSE, spec.minimum);
      SendMessageW(handle, TBM_SETRANGEMAX, FALSE, spec.maximum);
      SendMessageW(handle, TBM_SETPAGESIZE, 0, spec.pageSize);
      SendMessageW(handle, TBM_SETLINESIZE, 0, spec.lineSize);
      if (spec.tickEvery > 0) SendMessageW(handle, TBM_SETTICFREQ, spec.tickEvery, 0);
      SendMessageW(handle, TBM_SETPOS, TRUE, spec.position);
      break;
    case ControlKind::PictureBox:
      SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      pictureBoxes_[spec.id];
      break;
    default:
      break;
  }
  return true;
}
