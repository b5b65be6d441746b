/*
 * Turns key states into the program's modifier value, that value into RegisterHotKey flags, and
 * keypad codes into main-keyboard codes, all as plain arithmetic on virtual-key codes.
 */
#include "platform/key_events.h"

namespace {

// Virtual-key codes of the modifier keys, generic and left/right.
constexpr int32_t kVkShift = 16;
constexpr int32_t kVkControl = 17;
constexpr int32_t kVkMenu = 18;
constexpr int32_t kVkLShift = 160;
constexpr int32_t kVkRShift = 161;
constexpr int32_t kVkLControl = 162;
constexpr int32_t kVkRControl = 163;
constexpr int32_t kVkLMenu = 164;
constexpr int32_t kVkRMenu = 165;

bool IsCtrlKey(int32_t vk) {
  return vk == kVkControl || vk == kVkLControl || vk == kVkRControl;
}
bool IsShiftKey(int32_t vk) {
  return vk == kVkShift || vk == kVkLShift || vk == kVkRShift;
}
bool IsAltKey(int32_t vk) {
  return vk == kVkMenu || vk == kVkLMenu || vk == kVkRMenu;
}

}  // namespace

// The bit orders differ (Ctrl 1 maps to 0x2, Alt 4 to 0x1), so each bit is tested on its own;
// value 5 gives 0x4003.
uint32_t HotkeyFlags(int32_t modifiers) {
  uint32_t flags = hotkey_flags::kNoRepeat;
  if (modifiers & modifier_bits::kCtrl) flags |= hotkey_flags::kControl;
  if (modifiers & modifier_bits::kShift) flags |= hotkey_flags::kShift;
  if (modifiers & modifier_bits::kAlt) flags |= hotkey_flags::kAlt;
  return flags;
}

int32_t TranslateKeypad(int32_t vk) {
  // Keypad 4 is 100, giving 100 - 96 + 48 = 52, the code of the main row's 4.
  if (vk >= 96 && vk <= 105) return vk - 96 + '0';
  switch (vk) {
    case 109: return 189;  // keypad minus
    case 110: return 190;  // keypad decimal point
    case 111: return 191;  // keypad divide
    default: return vk;
  }
}

int32_t ModifierValue(bool ctrlDown, bool shiftDown, bool altDown, int32_t vk) {
  int32_t value = 0;
  // With all three held and vk 162 (left Ctrl), only Shift and Alt count, giving 6.
  if (ctrlDown && !IsCtrlKey(vk)) value |= modifier_bits::kCtrl;
  if (shiftDown && !IsShiftKey(vk)) value |= modifier_bits::kShift;
  if (altDown && !IsAltKey(vk)) value |= modifier_bits::kAlt;
  return value;
}
