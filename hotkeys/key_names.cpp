#include "hotkeys/key_names.h"

#include <array>

#include "platform/text.h"

namespace {

struct SingleName {
  int32_t code;
  const char* name;
};

// The named keys outside the digit, letter and function-key ranges.
constexpr std::array<SingleName, 20> kSingleNames{{
    {8, "："},  // Backspace shows a full-width colon.
    {20, "CapsLock"},
    {33, "PageUP"},
    {34, "PageDown"},
    {35, "End"},
    {36, "Home"},
    {45, "Insert"},
    {106, "*"},
    {107, "＋"},  // keypad add shows a full-width plus.
    {145, "Scroll_lock"},
    {187, "+"},
    {188, "<"},
    {189, "-"},
    {190, "."},
    {191, "/"},
    {192, "~"},
    {219, "["},
    {220, "\\"},
    {221, "]"},
    {222, "\""},
}};

// Prefixes indexed by the modifier value; value 3 reads "ctrl" in lower case.
constexpr std::array<const char*, 8> kPrefixes{{
    "",
    "Ctrl + ",
    "Shift + ",
    "Shift + ctrl + ",
    "Alt + ",
    "Ctrl + Alt + ",
    "Shift + Alt + ",
    "Ctrl + Alt + Shift + ",
}};

}  // namespace

std::string KeyNameOf(int32_t keyCode) {
  if (keyCode >= '0' && keyCode <= '9') return std::string(1, static_cast<char>(keyCode));
  if (keyCode >= 'A' && keyCode <= 'Z') return std::string(1, static_cast<char>(keyCode));
  if (keyCode >= 112 && keyCode <= 123) return "F" + IntToText(keyCode - 111);
  for (const SingleName& entry : kSingleNames) {
    if (entry.code == keyCode) return entry.name;
  }
  return "";
}

std::string ModifierPrefix(int32_t modifiers) {
  return kPrefixes[static_cast<size_t>(modifiers & modifier_bits::kAll)];
}

std::string HotkeyName(int32_t modifiers, int32_t keyCode) {
  std::string name = KeyNameOf(keyCode);
  if (name.empty()) return "无";
  return ModifierPrefix(modifiers) + name;
}
