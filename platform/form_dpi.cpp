// The form at the DPI of its display: controls laid out in 96-DPI pixels are scaled,
// the font follows the DPI, and a move to a display of another DPI lays the form out
// again.
#include "platform/form.h"

#include <utility>

#include "platform/dpi.h"
#include "platform/form_internal.h"

namespace {

HFONT GuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDefaultDpi;
}

// Functions of user32 that Windows before 10 (1607) lacks: looked up, not linked, so
// that the program still starts there.
template <typename Call>
Call User32Function(const char* name) {
  return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

const auto getDpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
const auto getSystemMetricsForDpi = User32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");

int SystemDpiOf(HWND window) {
  const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
  return dpi ? static_cast<int>(dpi) : SystemDpi();
}

WindowDpiQuery dpiQuery = SystemDpiOf;

// The rectangle a WM_DPICHANGED points to. Any program can send the message with a
// pointer that names nothing here: read as another process's memory is read, a pointer
// to nothing fails instead of crashing the program.
bool SuggestedRectangle(LPARAM lParam, RECT& suggested) {
  SIZE_T read = 0;
  return lParam &&
         ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(lParam), &suggested, sizeof suggested,
                           &read) &&
         read == sizeof suggested && suggested.right > suggested.left && suggested.bottom > suggested.top;
}

}  // namespace

namespace form_parts {

// The DPI of the display the window is on.
int DpiOf(HWND window) { return dpiQuery(window); }

}  // namespace form_parts

WindowDpiQuery SetWindowDpiQuery(WindowDpiQuery query) { return std::exchange(dpiQuery, std::move(query)); }

int Form::Scaled(int value) const { return ScaleForDpi(value, dpi_); }

Bounds Form::Scaled(const Bounds& b) const {
  return {Scaled(b.left), Scaled(b.top), Scaled(b.width), Scaled(b.height)};
}

HFONT Form::Font() const { return font_ ? static_cast<HFONT>(font_.get()) : GuiFont(); }

// The stock GUI font is made for the system's DPI; a window on a display of another
// DPI gets the same face at its own size. The window and every control take the new font
// before the old one is deleted, so none of them ever holds a deleted font.
void Form::UpdateFont() {
  UniqueGdiObject old = std::move(font_);
  const int systemDpi = SystemDpi();
  if (dpi_ != systemDpi) {
    LOGFONTW face{};
    GetObjectW(GuiFont(), sizeof face, &face);
    face.lfHeight = MulDiv(face.lfHeight, dpi_, systemDpi);
    font_.reset(CreateFontIndirectW(&face));
  }
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  for (const auto& [id, handle] : handles_) SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
}

// The display's DPI changed. The message says so with a DPI and the rectangle Windows
// suggests for the window at that DPI: taken as it is, since a size of our own could put
// the window back across the monitors' border and flip it between two sizes. Any
// program can send the message, with a DPI and a rectangle that are not there: the DPI
// is asked of the system, and only a message that names that DPI is followed; one that
// does not, or whose rectangle cannot be read, leaves the form at the size its table
// gives for the DPI, around the centre it has.
void Form::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
  const int dpi = form_parts::DpiOf(window_);
  if (dpi == dpi_) return;
  dpi_ = dpi;
  RECT suggested{};
  if (LOWORD(wParam) == dpi && HIWORD(wParam) == dpi && SuggestedRectangle(lParam, suggested)) {
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    RECT now{};
    GetWindowRect(window_, &now);
    const int width = Scaled(spec_.outerWidth), height = Scaled(spec_.outerHeight);
    SetWindowPos(window_, nullptr, (now.left + now.right - width) / 2, (now.top + now.bottom - height) / 2, width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (const ControlSpec& spec : spec_.controls) {
    HWND handle = Handle(spec.id);
    if (!handle) continue;
    const Bounds b = Scaled(spec.bounds);
    MoveWindow(handle, b.left, b.top, b.width, b.height, TRUE);
  }
  UpdateFont();
  UpdateIcons();
}

namespace {

// The size of an icon the system asks for at a DPI.
int IconMetric(int metric, int dpi) {
  if (getSystemMetricsForDpi) return getSystemMetricsForDpi(metric, static_cast<UINT>(dpi));
  return MulDiv(GetSystemMetrics(metric), dpi, SystemDpi());
}

}  // namespace

// The title bar, Alt+Tab and the taskbar show the window's icons: both made from the
// form's icon image at the sizes the system asks for at the window's DPI. As with the
// font, the new ones are in place before the old ones are destroyed.
void Form::UpdateIcons() {
  if (spec_.icon.empty()) return;
  UniqueIcon big = IconFromFile(spec_.icon, false, IconMetric(SM_CXICON, dpi_), IconMetric(SM_CYICON, dpi_));
  UniqueIcon small = IconFromFile(spec_.icon, false, IconMetric(SM_CXSMICON, dpi_), IconMetric(SM_CYSMICON, dpi_));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
  bigIcon_ = std::move(big);
  smallIcon_ = std::move(small);
}
