// Names of keys and modifier combinations as the hotkey capture box shows them.
// Pure logic: texts are GBK byte strings. The modifier value they are named from is
// the one the run time's key events deliver (platform/key_events.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/key_events.h"

// The name of a virtual-key code, or "" for a key the box does not accept.
std::string KeyNameOf(int32_t keyCode);

// The text put before a key name for the modifiers held ("" for none). Only the
// low three bits (Ctrl, Shift, Alt) count; any higher bits are ignored.
std::string ModifierPrefix(int32_t modifiers);

// What the capture box shows for a key press: "无" for a key without a name,
// otherwise the modifier prefix followed directly by the key name.
std::string HotkeyName(int32_t modifiers, int32_t keyCode);
