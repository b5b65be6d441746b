#include "hotkeys/key_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct NameCase {
  int32_t code;
  std::string name;
};

TEST(KeyNames, NameOfEachCode) {
  const std::vector<NameCase> cases = {
      // Digits 48..57 and their neighbours.
      {47, ""}, {48, "0"}, {53, "5"}, {57, "9"}, {58, ""},
      // Letters 65..90 and their neighbours.
      {64, ""}, {65, "A"}, {77, "M"}, {90, "Z"}, {91, ""},
      // Function keys 112..123 and their neighbours; F10 and up have two digits.
      {111, ""}, {112, "F1"}, {116, "F5"}, {121, "F10"}, {123, "F12"}, {124, ""},
      // The twenty single entries.
      {8, "："}, {20, "CapsLock"}, {33, "PageUP"}, {34, "PageDown"}, {35, "End"},
      {36, "Home"}, {45, "Insert"}, {106, "*"}, {107, "＋"}, {145, "Scroll_lock"},
      {187, "+"}, {188, "<"}, {189, "-"}, {190, "."}, {191, "/"}, {192, "~"},
      {219, "["}, {220, "\\"}, {221, "]"}, {222, "\""},
      // Keys without a name: semicolon, Tab, Enter, Esc, Space, arrows, Delete,
      // keypad digits, the modifiers themselves and codes out of range.
      {186, ""}, {9, ""}, {13, ""}, {27, ""}, {32, ""}, {37, ""}, {38, ""},
      {39, ""}, {40, ""}, {46, ""}, {96, ""}, {105, ""}, {16, ""}, {17, ""},
      {18, ""}, {0, ""}, {-1, ""}, {255, ""}, {1000, ""},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(KeyNameOf(c.code), c.name) << "key code " << c.code;
  }
}

// The texts are GBK bytes; a wrong execution charset would pass the table above.
TEST(KeyNames, TextsAreGbkBytes) {
  EXPECT_EQ(KeyNameOf(8), "\xA3\xBA");    // full-width colon
  EXPECT_EQ(KeyNameOf(107), "\xA3\xAB");  // full-width plus
  EXPECT_EQ(KeyNameOf(220), "\x5C");
  EXPECT_EQ(KeyNameOf(222), "\x22");
  EXPECT_EQ(HotkeyName(0, 186), "\xCE\xDE");  // "无"
}

// Catches a missing or an extra entry that the case table does not happen to probe.
TEST(KeyNames, ExactlySixtyEightCodesHaveNames) {
  int named = 0;
  for (int32_t code = 0; code <= 255; ++code) {
    if (!KeyNameOf(code).empty()) ++named;
  }
  EXPECT_EQ(named, 68);
}

TEST(ModifierPrefix, EachValueAndOutOfRangeValues) {
  const std::vector<NameCase> cases = {
      {0, ""},
      {1, "Ctrl + "},
      {2, "Shift + "},
      {3, "Shift + ctrl + "},
      {4, "Alt + "},
      {5, "Ctrl + Alt + "},
      {6, "Shift + Alt + "},
      {7, "Ctrl + Alt + Shift + "},
      // Only the low three bits count.
      {8, ""},
      {11, "Shift + ctrl + "},
      {-1, "Ctrl + Alt + Shift + "},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(ModifierPrefix(c.code), c.name) << "modifier value " << c.code;
  }
}

TEST(HotkeyName, PrefixAndNameOrNone) {
  struct Case {
    int32_t modifiers;
    int32_t key;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {3, 116, "Shift + ctrl + F5"},
      {0, 116, "F5"},
      {1, 65, "Ctrl + A"},
      {7, 90, "Ctrl + Alt + Shift + Z"},
      {4, 88, "Alt + X"},
      {0, 8, "："},
      {0, 192, "~"},
      // Keys without a name show "无" whatever the modifiers.
      {1, 17, "无"},
      {0, 17, "无"},
      {0, 186, "无"},
      {7, 13, "无"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HotkeyName(c.modifiers, c.key), c.shown)
        << "modifiers " << c.modifiers << ", key " << c.key;
  }
}

// The keypad keys the box shows, once translated, name their main-row twins.
TEST(KeypadTranslation, TranslatedKeypadKeysAreNamed) {
  EXPECT_EQ(HotkeyName(0, TranslateKeypad(103)), "7");
  EXPECT_EQ(HotkeyName(0, TranslateKeypad(111)), "/");
  EXPECT_EQ(HotkeyName(0, TranslateKeypad(109)), "-");
  EXPECT_EQ(HotkeyName(0, TranslateKeypad(107)), "＋");
}

}  // namespace
