#include "platform/text.h"

#include <limits>

// By hand rather than with snprintf, whose formatter (floating point and all) would be
// a tenth of the program file.
std::string IntToText(int32_t value) {
  // The magnitude in 64 bits: -2147483648 has none in 32.
  uint64_t magnitude = value < 0 ? uint64_t(-int64_t{value}) : uint64_t(value);
  char digits[16];
  char* start = digits + sizeof digits;
  do {
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) *--start = '-';
  return std::string(start, digits + sizeof digits);
}

int32_t TextToInt(const std::string& text) {
  size_t i = 0;
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // Accumulate the magnitude in 64 bits and stop growing it once it is past the
  // range; the limit of the negative side is one larger.
  const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                 : int64_t{std::numeric_limits<int32_t>::max()};
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (magnitude <= limit) magnitude = magnitude * 10 + (text[i] - '0');
  }
  if (magnitude > limit) magnitude = limit;
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}
