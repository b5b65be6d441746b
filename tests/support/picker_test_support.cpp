/*
 * Drives real mouse input through SendInput and reads back its effects. Pointer moves are repeated
 * until the cursor stays put, and each button event carries its own absolute position, so a
 * lagging pointer cannot misplace a press. LeftButton remembers whether its press went through and
 * where, so its destructor can release it. The remaining helpers read screen pixels, this
 * process's GDI object count, and another process's control text and mouse capture.
 */
#include "tests/support/picker_test_support.h"

#include <cstdint>

#include "platform/diagnostics.h"

namespace {

// Absolute input positions are 0..65535 over the screen; rounding up maps back onto
// the very pixel whichever way the system scales them down.
LONG Normalised(LONG pixel, int screenSize) {
  // The 64-bit product keeps pixel * 65536 from overflowing. Example: pixel 100 on a 1920-wide
  // screen gives (6553600 + 1919) / 1920 = 3414, and 3414 * 1920 / 65536 is about 100.02, which
  // maps back to 100.
  return static_cast<LONG>((static_cast<long long>(pixel) * 65536 + screenSize - 1) / screenSize);
}

INPUT ButtonEvent(POINT at, DWORD button) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = Normalised(at.x, GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = Normalised(at.y, GetSystemMetrics(SM_CYSCREEN));
  // With MOUSEEVENTF_MOVE the event first puts the pointer at its own position, so a button event
  // cannot land wherever the pointer happens to lag.
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
  return input;
}

bool Send(std::vector<INPUT> inputs) {
  // SendInput returns how many events it inserted, so this is true only when the whole batch went
  // in.
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

}  // namespace

POINT CentreOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool MovePointerTo(POINT at) {
  auto there = [at] {
    POINT now{};
    return GetCursorPos(&now) && now.x == at.x && now.y == at.y;
  };
  // The X motion of an earlier move, arriving late, can put the pointer back there:
  // after it got there, let pending events come and look again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    SetCursorPos(at.x, at.y);
    // A move that never arrives counts as a failed attempt; after five attempts the result is
    // false.
    if (!PumpUntil(there)) continue;
    PumpFor(50);
    if (there()) return true;
  }
  return false;
}

LeftButton::~LeftButton() {
  if (down_) Release(at_);
}

bool LeftButton::Press(POINT at, int clicksBefore) {
  if (!MovePointerTo(at)) return false;
  std::vector<INPUT> inputs;
  for (int i = 0; i < clicksBefore; ++i) {
    inputs.push_back(ButtonEvent(at, MOUSEEVENTF_LEFTDOWN));
    inputs.push_back(ButtonEvent(at, MOUSEEVENTF_LEFTUP));
  }
  inputs.push_back(ButtonEvent(at, MOUSEEVENTF_LEFTDOWN));
  // If only part of the batch went in, down_ stays false, so the destructor sends no release.
  down_ = Send(inputs);
  at_ = at;
  return down_;
}

void LeftButton::Release(POINT at) {
  // The release is sent and down_ is cleared even if the move did not settle.
  MovePointerTo(at);
  Send({ButtonEvent(at, MOUSEEVENTF_LEFTUP)});
  down_ = false;
}

void LeftButton::FlickTo(POINT at) {
  // Unlike Release, this does not wait for the pointer to arrive, so no message or timer runs
  // before the button comes up.
  SetCursorPos(at.x, at.y);
  Send({ButtonEvent(at, MOUSEEVENTF_LEFTUP)});
  down_ = false;
}

bool LeftButton::Click(POINT at) {
  if (!MovePointerTo(at)) return false;
  return Send({ButtonEvent(at, MOUSEEVENTF_LEFTDOWN), ButtonEvent(at, MOUSEEVENTF_LEFTUP)});
}

PaintedHost::PaintedHost(const std::wstring& title) : WindowHost(title) {
  // Parks the pointer 5 pixels in from the bottom-right corner, off the host's windows.
  MovePointerTo({GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5});
  for (HWND w : {main, owned, tool, second})
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpFor(300);  // the host hands its painting over to the display when it goes idle
}

std::vector<POINT> FrameBandProbes(const RECT& r) {
  const LONG midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
  // Example: with right = 200, Windows inverts 197..199 and Wine inverts 198..200, so the probes
  // at 199 and 198 fall inside both.
  return {{midX, r.top},       {midX, r.top + 2},       // top bar
          {r.left, midY},      {r.left + 2, midY},      // left side
          {r.right - 1, midY}, {r.right - 2, midY},     // right side
          {midX, r.bottom - 1}, {midX, r.bottom - 2}};  // bottom bar
}

std::vector<COLORREF> ScreenPixels(const std::vector<POINT>& points) {
  HDC screen = GetDC(nullptr);
  std::vector<COLORREF> pixels;
  for (POINT p : points) pixels.push_back(GetPixel(screen, p.x, p.y));
  ReleaseDC(nullptr, screen);
  return pixels;
}

std::vector<COLORREF> Inverted(std::vector<COLORREF> pixels) {
  // XOR with 0x00FFFFFF flips the red, green and blue bytes and leaves the top byte as it was.
  for (COLORREF& pixel : pixels) pixel ^= 0x00FFFFFF;
  return pixels;
}

int GdiObjectsInUse() { return static_cast<int>(ResourceCount(ResourceKind::GdiObjects)); }

std::wstring ControlText(HWND control) {
  const LRESULT length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  // The buffer has room for length + 1 characters so the terminator fits; the resize then keeps
  // only the characters actually copied.
  const LRESULT got = SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(got));
  return text;
}

HWND CaptureOfThreadOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // Gives nullptr when the thread's GUI information cannot be read.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndCapture;
}
