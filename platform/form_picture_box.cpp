// The picture box: a window of its own class that paints an icon at its natural size,
// shows its own mouse pointer, and reports the left button and the loss of capture as
// events (what the picker's drag is made of).
#include "platform/form.h"

#include "platform/form_internal.h"

using namespace form_parts;

void Form::SetPicture(int id, ImageBytes image) {
  PictureBoxState& box = pictureBoxes_[id];
  box.picture = IconFromFile(image, false);
  InvalidateRect(Handle(id), nullptr, TRUE);
}

void Form::SetMousePointer(int id, ImageBytes cursorFile) {
  PictureBoxState& box = pictureBoxes_[id];
  // The picker sets the same image again on every poll tick: make the cursor only
  // when the image changes.
  if (!box.pointer || cursorFile.data != box.pointerSource.data || cursorFile.size != box.pointerSource.size) {
    box.pointer = IconFromFile(cursorFile, true);
    box.pointerSource = cursorFile;
  }
  // Take effect at once if the pointer is over the box or captured by it.
  POINT at;
  HWND handle = Handle(id);
  if (GetCursorPos(&at) && (WindowFromPoint(at) == handle || GetCapture() == handle) && box.pointer)
    SetCursor(box.pointer.get());
}

LRESULT CALLBACK Form::PictureBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Form* form = FormOf(window);
  const int id = GetDlgCtrlID(window);
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  auto mouse = [&](const std::function<void(int32_t, int32_t, int32_t)>& handler) {
    if (handler) handler(static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)), ModifierBits());
    return 0;
  };
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      auto found = form->pictureBoxes_.find(id);
      if (found != form->pictureBoxes_.end() && found->second.picture)
        DrawIconEx(dc, 0, 0, found->second.picture.get(), 0, 0, 0, nullptr, DI_NORMAL);  // natural size
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SETCURSOR: {
      auto found = form->pictureBoxes_.find(id);
      if (LOWORD(lParam) == HTCLIENT && found != form->pictureBoxes_.end() && found->second.pointer) {
        SetCursor(found->second.pointer.get());
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN:
      return mouse(form->EventsOf(id).mouseDown);
    case WM_LBUTTONUP:
      return mouse(form->EventsOf(id).mouseUp);
    case WM_CAPTURECHANGED:
      form->Raise(form->EventsOf(id).captureLost);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
