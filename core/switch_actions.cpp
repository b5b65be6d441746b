#include "core/switch_actions.h"

#include <string>
#include <utility>

#include "core/controls.h"
#include "core/elevation.h"
#include "core/fade.h"
#include "core/ending.h"
#include "core/layering.h"
#include "core/window_changes.h"
#include "core/window_helpers.h"
#include "core/window_lookup.h"
#include "platform/cloaking.h"
#include "platform/events.h"
#include "platform/form.h"
#include "platform/handle_value.h"
#include "platform/pause.h"
#include "platform/text.h"

namespace {

constexpr int32_t kPauseMilliseconds = 10;

constexpr char kNoWindowOne[] = "请指定一个要切换的窗口";
constexpr char kWindowOneClosed[] = "要切换的窗口被关闭了";
constexpr char kWindowOneNotAnswering[] = "要切换的窗口没有响应";
constexpr char kWindowOneElevated[] = "要切换的窗口需要管理员权限";
constexpr char kWindowTwoElevated[] = "窗口2需要管理员权限";
constexpr char kWindowTwoNotHidden[] = "窗口2没有隐藏";
constexpr char kWindowTwoCannotBeSeeThrough[] = "窗口2不能设为透明";
constexpr char kWindowOneElsewhere[] = "要切换的窗口不在当前桌面";

// One switch at a time. A pause dispatches messages, so without this every press of
// the hotkey during a fade would run a whole switch inside the running one.
bool switchRunning = false;
// The fade is over (since this tick count) and only window 1's own state goes back,
// which may wait for its program: a switch asked for from then on is the user's next one,
// made once this one ends, unless the user's later word says otherwise.
bool switchFinishing = false;
DWORD fadeOverAt = 0;

void TheFadeIsOver() {
  if (switchFinishing) return;  // at its last step, or now where there was no fade
  switchFinishing = true;
  fadeOverAt = GetTickCount();
}
// The next switch, kept with the windows the user meant when asking for it.
struct KeptSwitch {
  bool asked = false;
  std::string one, two;
};
KeptSwitch keptSwitch;
// Ctrl+1 during a switch: the user's last word, so window 2 ends in front of window 1.
HWND windowTwoToFront = nullptr;

// Every wait of the switch dispatches messages: its window going meanwhile, or the start
// of any ending, means the program is ending, and the switch changes nothing more: the
// ending gives window 1 back with every other window.
bool GoesOn(const Form& form) { return form.Window() != nullptr && !ProgramEnding(); }

bool PauseGoesOn(const Form& form) {
  PumpedDelay(kPauseMilliseconds);
  return GoesOn(form);
}

// The move into the topmost band is asked without waiting, and on a busy machine window
// 1's program may take it after the fade's first steps, showing them below other
// windows: the fade waits until it sees the window on top, as long as it waits for any
// call on it. One that stays below is faded all the same.
bool PausedUntilOnTop(const Form& form, HWND window) {
  const DWORD start = GetTickCount();
  do {
    if (!PauseGoesOn(form)) return false;
  } while (!IsTopmostWindow(window) && GetTickCount() - start < kBusyProgramMilliseconds);
  return true;
}

// A slot holds the window that was under the picker, perhaps a child; the actions
// always work on its top-level owner.
HWND SlotWindow(const Form& form, int slot) { return HandleFrom(TextToInt(form.Text(slot))); }
HWND ResolveSlot(const Form& form, int slot) { return RootOwnerOf(SlotWindow(form, slot)); }

// Foreground and at the front of the ordinary windows; a window that was in the
// topmost band stays there, at its front.
void BringToFront(HWND window) {
  const bool topmost = IsTopmostWindow(window);
  PinWindow(window, true);                // foreground and on top of everything...
  if (!topmost) PinWindow(window, false);  // ...then back among the ordinary windows, still in front
}

// While a switch runs no other one starts, and a window 2 that Ctrl+1 brings up
// meanwhile comes to the front once it ends.
class SwitchInProgress {
 public:
  explicit SwitchInProgress(const Form& form) : form_(form) {
    switchRunning = true;
    switchFinishing = false;
    windowTwoToFront = nullptr;
  }
  ~SwitchInProgress() {
    // What the user asked while it ran counts as asked during it, even where its last
    // wait ended before the loop got there: on a busy machine a press kept for later and
    // the Ctrl+1 that takes it back may both still be queued.
    if (GoesOn(form_)) ProcessPendingEvents();
    switchRunning = switchFinishing = false;
    HWND two = std::exchange(windowTwoToFront, nullptr);
    if (two && GoesOn(form_)) BringToFront(two);
  }
  SwitchInProgress(const SwitchInProgress&) = delete;
  SwitchInProgress& operator=(const SwitchInProgress&) = delete;

 private:
  const Form& form_;
  const ChangingWindows changing_;
};

struct WindowOneBefore {
  Layering layering;
  bool topmost;
  bool fades;  // its layering is the switch's to change
};

// The last change the switch asked of window 1, or tried to.
enum class AskedOfWindowOne { kLayering, kShow, kPin };

// Window 1's program did not answer within the wait, in the middle of the switch. It
// gets its window back as the switch found it, and not on top, as soon as it answers
// again; once asked to show, it stays shown, as the user asked. Not asked yet, it stays
// as it is, and one that Tovrin hid earlier keeps the record of that.
void GiveBackUnanswered(Form& form, HWND windowOne, const WindowOneBefore& before, AskedOfWindowOne asked) {
  if (!GoesOn(form)) return;
  const bool showAsked = asked != AskedOfWindowOne::kLayering;
  // A window that refused its record was not asked that change: it is out of our rights,
  // not slow. Where that was the first change, there is nothing to give back; where it
  // refused the show's, its layering was changed before, and goes back.
  const bool refused = RecordRefused(windowOne);
  const bool askedNothing = refused && !(before.fades && showAsked);
  // Not pinned by us, a window in the topmost band is there by its own program's doing.
  const bool unpin = asked == AskedOfWindowOne::kPin && !before.topmost;
  if (!askedNothing) ChangeLater(windowOne, Touches::Nothing, [windowOne, before, unpin] {
    // Out of the topmost band if it is still there, neither activated nor raised: it
    // lands late, and the user may have brought another window to the front since.
    if (unpin && IsTopmostWindow(windowOne))
      SetWindowPos(windowOne, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    ApplyLayering(windowOne, before.layering);
  });
  SwitchOverWith(windowOne, showAsked);
  form.SetText(标签10, refused ? kWindowOneElevated : kWindowOneNotAnswering);
}

// The switch is over: window 1 stays shown, as asked, and gets back the topmost state
// and the layering it had before, which it shows no sign of but for the memory and the
// drawing that layering costs.
void FinishWindowOne(Form& form, HWND windowOne, const WindowOneBefore& before) {
  TheFadeIsOver();
  // Opaque first, then out of the topmost band, then its own layering.
  if (!before.topmost) PinWindow(windowOne, false);
  const bool inTime = RestoreLayering(windowOne, before.layering, kBusyProgramMilliseconds);
  if (!GoesOn(form)) return;
  if (!inTime) return GiveBackUnanswered(form, windowOne, before, AskedOfWindowOne::kPin);
  SwitchOverWith(windowOne, true);
  form.SetText(标签10, "");
}

// Shown maximised, waited for as long as a busy program is; false when the switch stops.
bool ShowMaximised(Form& form, HWND windowOne, const WindowOneBefore& before) {
  if (!ShowWindowWithin(windowOne, SW_SHOWMAXIMIZED, kBusyProgramMilliseconds)) {
    GiveBackUnanswered(form, windowOne, before, AskedOfWindowOne::kShow);
    return false;
  }
  return PauseGoesOn(form);
}

// A window that draws its own layers, or one that cannot be layered, is brought up
// without a fade: nothing may touch its layering.
void BringUpUnfaded(Form& form, HWND windowOne, const WindowOneBefore& before) {
  if (!ShowMaximised(form, windowOne, before)) return;
  PinWindow(windowOne, true);
  if (!PauseGoesOn(form)) return;
  FinishWindowOne(form, windowOne, before);
}

// Window 2 of an elevated program is left alone, said so; one whose program answered
// and kept it shown is reported rather than passed over. False when window 2 is not
// hidden: the switch stops there, and the status line says why. A program that is only
// slow to answer is not refusing: the switch goes on, and the hide lands when it answers.
bool HideWindowTwo(Form& form) {
  // Whether it is visible comes with it: the hotkey's path asks its program no more
  // than it must before the hide.
  const TopLevel two = RootOwnerAndVisibilityOf(SlotWindow(form, 编辑框4));
  HWND windowTwo = two.window;
  if (BeyondOurRights(windowTwo)) {
    form.SetText(标签10, kWindowTwoElevated);
    return false;
  }
  // Cloaked, it is not on this desktop's screen: as one its program hid, it is neither
  // recorded nor asked to hide, which would take it away from the desktop where the user
  // left it in view. Asked here rather than at designation, so that one cloaked since
  // counts too; the window manager answers, not its program.
  if (two.visible && WindowCloaked(windowTwo)) return true;
  if (HideWatched(windowTwo, two.visible)) return true;
  form.SetText(标签10, RecordRefused(windowTwo) ? kWindowTwoElevated : kWindowTwoNotHidden);
  return false;
}

void RunSwitch(Form& form) {
  const SwitchInProgress running(form);
  if (form.Checked(选择框2) && !HideWindowTwo(form)) return;
  if (!form.Checked(选择框1)) return;

  HWND windowOne = ResolveSlot(form, 编辑框1);
  if (!windowOne) {
    form.SetText(标签10, kNoWindowOne);
    return;
  }
  if (!PauseGoesOn(form)) return;
  if (WindowExists(IntToText(HandleValue(windowOne))) == 0) {
    if (GoesOn(form)) form.SetText(标签10, kWindowOneClosed);
    return;
  }
  if (!GoesOn(form)) return;
  if (BeyondOurRights(windowOne)) {
    form.SetText(标签10, kWindowOneElevated);
    return;
  }
  // On another desktop, or a suspended Store app's frame: brought up, it would still not
  // be seen. Asked before the wait for its answer, which a suspended program never gives.
  if (WindowCloaked(windowOne)) {
    form.SetText(标签10, kWindowOneElsewhere);
    return;
  }
  // A program that does not answer is left alone: whatever we asked of it would wait for
  // it, and half a switch would be left on its window. One that is busy is waited for a
  // moment, and the answer comes after every call of ours still on its way to it.
  const bool answers = WindowAnswersWithin(windowOne, kBusyProgramMilliseconds);
  if (!GoesOn(form)) return;
  if (!answers) {
    form.SetText(标签10, kWindowOneNotAnswering);
    return;
  }
  // Each change records on window 1, before it is asked, how the window was, so that
  // whatever ends the program in the middle of the switch, it gets back.
  const Layering layering = LayeringOf(windowOne);
  const bool fades = !DrawsItsOwnLayers(layering) && !CannotBeLayered(windowOne);
  const WindowOneBefore before{layering, IsTopmostWindow(windowOne), fades};
  if (!before.fades) return BringUpUnfaded(form, windowOne, before);

  const bool layered = SetWindowAlpha(windowOne, 0, kBusyProgramMilliseconds);
  if (!GoesOn(form)) return;
  if (!layered) return GiveBackUnanswered(form, windowOne, before, AskedOfWindowOne::kLayering);
  if (!PauseGoesOn(form)) return;
  if (!ShowMaximised(form, windowOne, before)) return;
  PinWindow(windowOne, true);
  if (!PausedUntilOnTop(form, windowOne)) return;

  // The number of steps is read once; the divisor anew in every step, so a slider
  // moved during the fade changes the steps still to come.
  const int32_t steps = form.Position(滑块条1);
  for (int32_t step = 1; step <= steps; ++step) {
    SetWindowAlpha(windowOne, FadeStepAlpha(form.Position(滑块条1), step));
    if (step == steps) TheFadeIsOver();  // as the user sees it
    // The program is ending: window 1 goes back at once, rather than after the whole
    // fade.
    if (!PauseGoesOn(form)) return;
  }
  if (!PauseGoesOn(form)) return;
  SetWindowAlpha(windowOne, 255);
  if (!PauseGoesOn(form)) return;
  FinishWindowOne(form, windowOne, before);
}

// A press made once the fade was over, by the time it was made rather than when the loop
// got to it: on a loaded machine the presses made during the fade may wait until then.
bool AskedAfterTheFade() {
  return switchFinishing && static_cast<LONG>(static_cast<DWORD>(GetMessageTime()) - fadeOverAt) > 0;
}

// The kept switch runs only on the windows the user meant when asking for it.
bool KeptSwitchStands(const Form& form) {
  return keptSwitch.asked && keptSwitch.one == form.Text(编辑框1) && keptSwitch.two == form.Text(编辑框4);
}

}  // namespace

void SwitchWindows(Form& form) {
  if (ProgramEnding()) return;
  if (switchRunning) {
    // During the fade a press starts nothing: the running one ends as it would, within
    // one fade. After it, the press is the user's next switch.
    if (AskedAfterTheFade()) keptSwitch = {true, form.Text(编辑框1), form.Text(编辑框4)};
    return;
  }
  keptSwitch.asked = false;
  for (bool again = true; again;) {
    RunSwitch(form);
    again = GoesOn(form) && KeptSwitchStands(form);
    keptSwitch.asked = false;
  }
}

void ShowWindowTwo(Form& form) {
  if (ProgramEnding()) return;
  HWND windowTwo = ResolveSlot(form, 编辑框4);
  if (BeyondOurRights(windowTwo)) return form.SetText(标签10, kWindowTwoElevated);
  keptSwitch.asked = false;  // the user's later word: a switch asked before it is not made
  ShowAsAsked(windowTwo, SW_SHOWNORMAL);
  BringToFront(windowTwo);
  if (switchRunning) windowTwoToFront = windowTwo;
}

void ApplyTransparency(Form& form) {
  if (ProgramEnding()) return;
  HWND windowTwo = ResolveSlot(form, 编辑框4);
  if (BeyondOurRights(windowTwo)) return form.SetText(标签10, kWindowTwoElevated);
  // A window that draws its own layers would stop drawing for good: it is left alone.
  if (DrawsItsOwnLayers(LayeringOf(windowTwo))) return;
  if (CannotBeLayered(windowTwo)) return form.SetText(标签10, kWindowTwoCannotBeSeeThrough);
  // Recorded: it holds while Tovrin runs, and no longer.
  if (!SetWindowAlpha(windowTwo, form.Position(滑块条2)) && RecordRefused(windowTwo))
    form.SetText(标签10, kWindowTwoElevated);
}
