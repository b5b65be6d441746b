#include "core/switch_actions.h"

#include "core/controls.h"
#include "core/elevation.h"
#include "core/fade.h"
#include "core/hidden_mark.h"
#include "core/layering.h"
#include "core/window_helpers.h"
#include "core/window_lookup.h"
#include "platform/form.h"
#include "platform/handle_value.h"
#include "platform/pause.h"
#include "platform/text.h"
#include "platform/window_calls.h"

namespace {

constexpr int32_t kPauseMilliseconds = 10;

constexpr char kNoWindowOne[] = "请指定一个要切换的窗口";
constexpr char kWindowOneClosed[] = "要切换的窗口被关闭了";
constexpr char kWindowOneNotAnswering[] = "要切换的窗口没有响应";
constexpr char kWindowOneElevated[] = "要切换的窗口需要管理员权限";
constexpr char kWindowTwoElevated[] = "窗口2需要管理员权限";
constexpr char kWindowTwoNotHidden[] = "窗口2没有隐藏";

void Pause() { PumpedDelay(kPauseMilliseconds); }

// A slot holds the window that was under the picker, perhaps a child; the actions
// always work on its top-level owner.
HWND ResolveSlot(const Form& form, int slot) { return RootOwnerOf(HandleFrom(TextToInt(form.Text(slot)))); }

// Window 1's program stopped answering in the middle of the switch. It gets its window
// back as the switch found it, and not on top, as soon as it answers again.
void GiveBackUnanswered(Form& form, HWND windowOne, const Layering& before) {
  RestoreLayeringLater(windowOne, before);
  CallWithoutWaiting(windowOne,
                     [windowOne] { SetWindowPos(windowOne, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE); });
  form.SetText(标签10, kWindowOneNotAnswering);
}

// A window that draws its own layers is brought up without a fade: nothing may touch
// its layering.
void BringUpUnfaded(Form& form, HWND windowOne, const Layering& before) {
  if (!ShowWindowWithin(windowOne, SW_SHOWMAXIMIZED)) return GiveBackUnanswered(form, windowOne, before);
  Pause();
  PinWindow(windowOne, true);
  Pause();
  PinWindow(windowOne, false);
  form.SetText(标签10, "");
}

// Window 2 of an elevated program is left alone, said so; one still visible after the
// hide, whatever kept it there, is reported rather than passed over. False when window 2
// is not hidden: the switch stops there, and the status line says why.
bool HideWindowTwo(Form& form) {
  HWND windowTwo = ResolveSlot(form, 编辑框4);
  if (BeyondOurRights(windowTwo)) {
    form.SetText(标签10, kWindowTwoElevated);
    return false;
  }
  HideAndMark(windowTwo);
  if (!windowTwo) return true;
  // The hide is asked without waiting; a program that answers a message sent after it
  // has handled it. Waited for without dispatching, and no longer than any call on
  // another program's window: nothing of ours runs before window 1's turn.
  DWORD_PTR result = 0;
  const bool answered = SendMessageTimeoutW(windowTwo, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerDeadlineMilliseconds,
                                            &result) != 0;
  if (!IsWindowVisible(windowTwo)) return true;
  // It answered and kept its window: no mark stays on a window we did not hide. One that
  // did not answer yet keeps the mark, for the hide still reaches it when it does.
  if (answered) Unmark(windowTwo);
  form.SetText(标签10, kWindowTwoNotHidden);
  return false;
}

}  // namespace

void SwitchWindows(Form& form) {
  if (form.Checked(选择框2) && !HideWindowTwo(form)) return;
  if (!form.Checked(选择框1)) return;

  HWND windowOne = ResolveSlot(form, 编辑框1);
  if (!windowOne) {
    form.SetText(标签10, kNoWindowOne);
    return;
  }
  Pause();
  if (WindowExists(IntToText(HandleValue(windowOne))) == 0) {
    form.SetText(标签10, kWindowOneClosed);
    return;
  }
  if (BeyondOurRights(windowOne)) {
    form.SetText(标签10, kWindowOneElevated);
    return;
  }
  // A program that does not answer now is left alone: whatever we asked of it would
  // wait for it, and half a switch would be left on its window.
  if (!WindowAnswers(windowOne)) {
    form.SetText(标签10, kWindowOneNotAnswering);
    return;
  }
  const Layering before = LayeringOf(windowOne);
  if (DrawsItsOwnLayers(before)) return BringUpUnfaded(form, windowOne, before);

  if (!SetWindowAlpha(windowOne, 0)) return GiveBackUnanswered(form, windowOne, before);
  Pause();
  if (!ShowWindowWithin(windowOne, SW_SHOWMAXIMIZED)) return GiveBackUnanswered(form, windowOne, before);
  Pause();
  PinWindow(windowOne, true);
  Pause();

  // The number of steps is read once; the divisor anew in every step, so a slider
  // moved during the fade changes the steps still to come.
  const int32_t steps = form.Position(滑块条1);
  for (int32_t step = 1; step <= steps; ++step) {
    // The program is ending (its window went during a pause): skip to the end, so that
    // window 1 is given back at once rather than after the whole fade.
    if (!form.Window()) break;
    SetWindowAlpha(windowOne, FadeStepAlpha(form.Position(滑块条1), step));
    Pause();
  }
  Pause();
  SetWindowAlpha(windowOne, 255);
  Pause();
  // Faded in: it leaves the topmost band, opaque, and then gets its own layering back,
  // which it shows no sign of but for the memory and the drawing that layering costs.
  PinWindow(windowOne, false);
  if (!RestoreLayering(windowOne, before)) return GiveBackUnanswered(form, windowOne, before);
  form.SetText(标签10, "");
}

void ShowWindowTwo(Form& form) {
  HWND windowTwo = ResolveSlot(form, 编辑框4);
  if (BeyondOurRights(windowTwo)) return form.SetText(标签10, kWindowTwoElevated);
  ShowWindowAsyncForward(windowTwo, SW_SHOWNORMAL);
  Unmark(windowTwo);  // after the show: a window is never hidden without its mark
  PinWindow(windowTwo, true);   // foreground and on top of everything...
  PinWindow(windowTwo, false);  // ...then back among the ordinary windows, still in front
}

void ApplyTransparency(Form& form) {
  HWND windowTwo = ResolveSlot(form, 编辑框4);
  if (BeyondOurRights(windowTwo)) return form.SetText(标签10, kWindowTwoElevated);
  SetWindowAlpha(windowTwo, form.Position(滑块条2));
}
