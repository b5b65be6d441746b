/*
 * Table-driven checks of the three key functions against exact values, each case named in its
 * failure message so a broken mapping points at its input.
 */
#include "platform/key_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(HotkeyFlags, EveryValueMapsToFlagsWithNoRepeat) {
  // Values as RegisterHotKey expects them: MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4,
  // MOD_NOREPEAT 0x4000.
  struct Case {
    int32_t modifiers;
    uint32_t flags;
  };
  // Each modifier bit is paired with its own flag because the orders differ; 8 has none of the low
  // three bits and -1 has all of them, so together they show higher bits are ignored.
  const std::vector<Case> cases = {
      {0, 0x4000}, {1, 0x4002}, {2, 0x4004}, {3, 0x4006},
      {4, 0x4001}, {5, 0x4003}, {6, 0x4005}, {7, 0x4007},
      // Only the low three bits count.
      {8, 0x4000}, {9, 0x4002}, {-1, 0x4007},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HotkeyFlags(c.modifiers), c.flags) << "modifier value " << c.modifiers;
  }
}

TEST(KeypadTranslation, KeypadKeysBecomeMainRowKeys) {
  struct Case {
    int32_t vk;
    int32_t delivered;
  };
  // 95 and 112 bracket the keypad range, 106 to 108 sit inside it but pass through, and 189 checks
  // that an already translated code comes back unchanged.
  const std::vector<Case> cases = {
      {95, 95},   {96, 48},   {100, 52},  {105, 57},  {106, 106}, {107, 107},
      {108, 108}, {109, 189}, {110, 190}, {111, 191}, {112, 112}, {48, 48},
      {189, 189}, {0, 0},     {-1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateKeypad(c.vk), c.delivered) << "vk " << c.vk;
  }
}

TEST(ModifierValue, HeldModifiersWithoutTheKeysOwnBit) {
  struct Case {
    bool ctrl;
    bool shift;
    bool alt;
    int32_t vk;
    int32_t value;
  };
  // The cases cover every combination of the three states on an ordinary key, then the modifier
  // keys, generic and sided, mostly with all three held, where the value is 7 less that key's own
  // bit.
  const std::vector<Case> cases = {
      // An ordinary key: each modifier held adds its bit.
      {false, false, false, 65, 0},
      {true, false, false, 65, 1},
      {false, true, false, 65, 2},
      {true, true, false, 116, 3},
      {false, false, true, 88, 4},
      {true, false, true, 65, 5},
      {false, true, true, 65, 6},
      {true, true, true, 90, 7},
      // A modifier pressed drops only its own bit.
      {true, false, false, 17, 0},
      {true, true, true, 17, 6},
      {false, true, false, 16, 0},
      {true, true, true, 16, 5},
      {true, false, false, 16, 1},
      {false, false, true, 18, 0},
      {true, true, true, 18, 3},
      // Left and right variants count as the modifier itself.
      {true, true, true, 160, 5},
      {true, true, true, 161, 5},
      {true, true, true, 162, 6},
      {true, true, true, 163, 6},
      {true, true, true, 164, 3},
      {true, true, true, 165, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModifierValue(c.ctrl, c.shift, c.alt, c.vk), c.value)
        << "ctrl " << c.ctrl << " shift " << c.shift << " alt " << c.alt << " vk " << c.vk;
  }
}

}  // namespace
