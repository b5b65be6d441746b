// Texts are GBK byte strings inside the program; Win32 gets and gives UTF-16, so the
// Chinese texts show on a Windows of any language. Code page 936 is GBK.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A UTF-16 text on its way to or from Win32, always ending in a NUL. Only this much of a
// wide string is needed between the two: std::wstring would bring a sixth of the program
// file along with it.
class WideText {
 public:
  WideText() : chars_(1, L'\0') {}
  // That many characters, all NUL, for Win32 to fill.
  explicit WideText(size_t length) : chars_(length + 1, L'\0') {}

  const wchar_t* c_str() const { return chars_.data(); }
  wchar_t* data() { return chars_.data(); }
  size_t size() const { return chars_.size() - 1; }
  bool empty() const { return size() == 0; }
  // Keeps the first length characters (or pads with NUL) and ends the text there.
  void resize(size_t length) {
    chars_.resize(length + 1, L'\0');
    chars_[length] = L'\0';
  }
  std::wstring str() const { return std::wstring(c_str(), size()); }  // for the tests

 private:
  std::vector<wchar_t> chars_;
};

WideText Widen(const std::string& gbk);
std::string Narrow(const wchar_t* wide, size_t length);
inline std::string Narrow(const WideText& wide) { return Narrow(wide.c_str(), wide.size()); }
