/*
 * Converts the program's GBK byte strings to and from UTF-16 on code page 936, each way in two
 * calls: one measures, one fills a buffer that size.
 */
#include "platform/gbk.h"

#include <windows.h>

namespace {
constexpr UINT kGbk = 936;
}

WideText Widen(const std::string& gbk) {
  if (gbk.empty()) return {};
  const int length = MultiByteToWideChar(kGbk, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  // A failed measurement (0) leaves an empty text; WideText supplies the closing NUL.
  WideText wide(static_cast<size_t>(length > 0 ? length : 0));
  MultiByteToWideChar(kGbk, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const wchar_t* wide, size_t length) {
  if (!length) return {};
  const int size = WideCharToMultiByte(kGbk, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string gbk(static_cast<size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(kGbk, 0, wide, static_cast<int>(length), gbk.data(), size, nullptr, nullptr);
  return gbk;
}
