// What the forms run time's key events and the hotkey service deliver, kept apart
// from Win32 so it is tested natively: the modifier value of a key message, the
// keypad keys translated to their main-keyboard twins, and the RegisterHotKey flags
// of a modifier value.
#pragma once

#include <cstdint>

// The RegisterHotKey modifier flags, kept here so this file needs no <windows.h>.
namespace hotkey_flags {
constexpr uint32_t kAlt = 0x0001;       // MOD_ALT
constexpr uint32_t kControl = 0x0002;   // MOD_CONTROL
constexpr uint32_t kShift = 0x0004;     // MOD_SHIFT
constexpr uint32_t kNoRepeat = 0x4000;  // MOD_NOREPEAT
}  // namespace hotkey_flags

// Bits of a modifier value as key events deliver it and the hotkey service takes it.
namespace modifier_bits {
constexpr int32_t kCtrl = 1;
constexpr int32_t kShift = 2;
constexpr int32_t kAlt = 4;
constexpr int32_t kAll = kCtrl | kShift | kAlt;
}  // namespace modifier_bits

// The RegisterHotKey flags for a modifier value. Only the low three bits count.
// MOD_NOREPEAT is always set so that holding the key down runs one switch, not one
// per auto-repeat.
uint32_t HotkeyFlags(int32_t modifiers);

// The keypad keys an edit box's key events deliver as their main-keyboard twins:
// digits 96..105 become 48..57, and keypad minus, decimal point and divide become
// 189, 190, 191. Keypad multiply (106) and add (107) and every other code pass unchanged.
int32_t TranslateKeypad(int32_t vk);

// The modifier value of a key message from the states of Ctrl, Shift and Alt.
// A modifier's own bit is left out when the key reported is that modifier itself
// (either side of it), so pressing Ctrl alone gives code 17 with value 0.
int32_t ModifierValue(bool ctrlDown, bool shiftDown, bool altDown, int32_t vk);
