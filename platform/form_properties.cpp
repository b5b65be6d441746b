// The properties of a form's controls as the program reads and writes them (texts,
// check marks, slider positions, timer periods), showing and hiding the window, and
// what it asks of the shell: the tray icon and the pop-up menu.
#include "platform/form.h"

#include <commctrl.h>

#include "platform/form_internal.h"
#include "platform/gbk.h"

using namespace form_parts;

void Form::Show() { ShowWindow(window_, SW_SHOW); }
void Form::Hide() { ShowWindow(window_, SW_HIDE); }
bool Form::Visible() const { return IsWindowVisible(window_) != FALSE; }
void Form::PostDestroy() { PostMessageW(window_, destroyRequest_, destroyCookie_, 0); }

void Form::EndProcessNow(bool sessionGoesOn) {
  if (sessionGoesOn) trayIcon_.Remove();
  ReplyMessage(0);
  ExitProcess(0);
}

namespace {
const ControlEvents noEvents;
}  // namespace

const ControlEvents& Form::EventsOf(int id) const {
  auto found = controlEvents_.find(id);
  return found == controlEvents_.end() ? noEvents : found->second;
}

HWND Form::Handle(int id) const {
  auto found = handles_.find(id);
  return found == handles_.end() ? nullptr : found->second;
}

std::string Form::Text(int id) const {
  HWND handle = Handle(id);
  const int length = GetWindowTextLengthW(handle);
  WideText text(static_cast<size_t>(length > 0 ? length : 0));
  text.resize(static_cast<size_t>(GetWindowTextW(handle, text.data(), length + 1)));
  return Narrow(text);
}

void Form::SetText(int id, const std::string& text) { SetWindowTextW(Handle(id), Widen(text).c_str()); }

bool Form::Checked(int id) const { return SendMessageW(Handle(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Form::SetChecked(int id, bool checked) {
  SendMessageW(Handle(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int32_t Form::Position(int id) const { return static_cast<int32_t>(SendMessageW(Handle(id), TBM_GETPOS, 0, 0)); }

void Form::SetPosition(int id, int32_t position) { SendMessageW(Handle(id), TBM_SETPOS, TRUE, position); }

int32_t Form::TimerPeriod(int id) const {
  auto found = timerPeriods_.find(id);
  return found == timerPeriods_.end() ? 0 : found->second;
}

void Form::SetTimerPeriod(int id, int32_t milliseconds) {
  const int32_t period = milliseconds > 0 ? milliseconds : 0;
  int32_t& current = timerPeriods_[id];
  if (period == current) return;  // the same period again does not restart the timer
  current = period;
  if (period > 0) {
    SetTimer(window_, static_cast<UINT_PTR>(id), static_cast<UINT>(period), nullptr);
  } else {
    KillTimer(window_, static_cast<UINT_PTR>(id));
  }
}

void Form::SetTrayIcon(ImageBytes iconFile, const std::string& tip) {
  trayIcon_.Set(window_, IconFromFile(iconFile, false), tip);
}

void Form::PopUpMenu(int parentItemId) {
  UniqueMenu menu{CreatePopupMenu()};
  for (const MenuItemSpec& item : spec_.menu) {
    if (item.parent == parentItemId)
      AppendMenuW(menu.get(), MF_STRING, static_cast<UINT_PTR>(item.id), Widen(item.text).c_str());
  }
  POINT at{};
  GetCursorPos(&at);
  // The window must be in the foreground, or the menu does not close when the user
  // clicks elsewhere; the WM_NULL afterwards lets a second click open it again.
  SetForegroundWindow(window_);
  const int chosen = TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x + 3, at.y + 3,
                                    0, window_, nullptr);
  PostMessageW(window_, WM_NULL, 0, 0);
  menu.reset();
  if (chosen && events.menuSelected) events.menuSelected(chosen);
}
