#include "picker/drag_to_pick.h"

#include <map>
#include <string>

#include "core/controls.h"
#include "core/window_helpers.h"
#include "picker/picker_win32.h"
#include "platform/handle_value.h"
#include "platform/text.h"

const Picker kWindowOnePicker = {图片框1, 时钟1, 编辑框1, 编辑框2};
const Picker kWindowTwoPicker = {图片框2, 时钟2, 编辑框4, 编辑框3};

namespace {

constexpr int32_t kPollMilliseconds = 100;

bool Dragging(const Form& form, const Picker& picker) {
  return form.TimerPeriod(picker.timer) == kPollMilliseconds;
}

// The slot and title box of each picker as they were when its drag began, by box.
struct Designation {
  std::string slot, title;
};
std::map<int, Designation> beforeDrag;

// The window in the slot, its root owner's title in the title box; for a window the
// picker never designates, what they held before the drag.
void Designate(Form& form, const Picker& picker, HWND window) {
  if (OffLimits(window)) {
    const Designation& before = beforeDrag[picker.box];
    form.SetText(picker.slot, before.slot);
    form.SetText(picker.titleBox, before.title);
    return;
  }
  form.SetText(picker.slot, IntToText(HandleValue(window)));
  form.SetText(picker.titleBox, WindowTitleOf(RootOwnerOf(window)));
}

// The drag-end steps that follow the release of the capture.
void PutDown(Form& form, const Picker& picker, ImageBytes cursor) {
  HighlightWindow(nullptr, true);
  form.SetTimerPeriod(picker.timer, 0);
  form.SetPicture(picker.box, cursor);
  form.SetMousePointer(picker.box, cursor);
}

}  // namespace

void DragStart(Form& form, const Picker& picker, ImageBytes cursor) {
  if (!Dragging(form, picker)) beforeDrag[picker.box] = {form.Text(picker.slot), form.Text(picker.titleBox)};
  form.SetMousePointer(picker.box, cursor);
  form.SetPicture(picker.box, ImageBytes{});
  ::SetCapture(form.Handle(picker.box));
  form.SetTimerPeriod(picker.timer, kPollMilliseconds);
}

// Each step asks for the window afresh: the pointer may move while the tick runs.
void PollTick(Form& form, const Picker& picker, ImageBytes cursor) {
  if (HWND window = WindowUnderPointer(); !OffLimits(window)) form.SetText(picker.slot, IntToText(HandleValue(window)));
  if (HWND window = WindowUnderPointer(); !OffLimits(window))
    form.SetText(picker.titleBox, WindowTitleOf(RootOwnerOf(window)));
  // Over a window it never designates the frame is down, not left around the last one.
  if (HWND window = WindowUnderPointer(); OffLimits(window)) {
    HighlightWindow(nullptr, true);
  } else {
    HighlightWindow(window, false);
  }
  form.SetMousePointer(picker.box, cursor);
}

void DragEnd(Form& form, const Picker& picker, ImageBytes cursor, int32_t x, int32_t y) {
  const bool wasDragging = Dragging(form, picker);
  // Where the button came up, not where the last tick found the pointer.
  if (wasDragging) {
    POINT at = {x, y};
    ClientToScreen(form.Handle(picker.box), &at);
    Designate(form, picker, WindowUnderPoint(at));
  }
  ::ReleaseCapture();
  // Releasing the box's capture raises its capture loss at once, and CaptureLost has
  // then put the picker down already: the steps run once per drag.
  if (wasDragging && !Dragging(form, picker)) return;
  PutDown(form, picker, cursor);
}

void CaptureLost(Form& form, const Picker& picker, ImageBytes cursor) {
  // A box given the capture once more (a second press during a drag) still drags.
  if (!Dragging(form, picker) || ::GetCapture() == form.Handle(picker.box)) return;
  // No ReleaseCapture here: the capture now belongs to whoever took it.
  PutDown(form, picker, cursor);
}
