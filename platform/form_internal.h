// What the files of the forms run time share among themselves and with nobody else:
// the picture box's class, how a window finds its form, the DPI of a window and the
// modifiers held. Each mechanism has its own file: form.cpp builds the form from its
// table, form_properties.cpp reads and writes the controls, form_messages.cpp turns
// messages into events, form_keys.cpp, form_picture_box.cpp and form_dpi.cpp, and
// icon_file.cpp. The program sees only platform/form.h.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/form.h"

namespace form_parts {

// The run time's own names; a form's window class is its description's.
constexpr wchar_t kPictureBoxClass[] = L"Forms.PictureBox";
constexpr wchar_t kFormProperty[] = L"Forms.Form";
constexpr wchar_t kDestroyRequestName[] = L"Forms.DestroyRequest";

inline Form* FormOf(HWND window) { return reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

// form_dpi.cpp: the DPI of the display the window is on.
int DpiOf(HWND window);

// form_keys.cpp
bool KeyDown(int vk);
// The modifiers held while a message is processed, without the key's own bit when the
// key reported is a modifier itself.
int32_t ModifierBits(int32_t keyCode = 0);

}  // namespace form_parts
