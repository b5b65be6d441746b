// Icons and cursors from the bytes of a whole .ICO or .CUR file held in memory (the
// program's images are such files, kept as resources). CreateIconFromResourceEx takes
// one image, not a file, so the file's first directory entry is read here to find the
// image and, for a cursor, its hot spot.
#include "platform/form.h"

#include <vector>

namespace {

uint16_t Word(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Dword(const unsigned char* p) { return Word(p) | static_cast<uint32_t>(Word(p + 2)) << 16; }

}  // namespace

UniqueIcon IconFromFile(ImageBytes file, bool asCursor, int width, int height) {
  // Header (6 bytes), then the first directory entry (16 bytes): width, height,
  // colours, reserved, hot spot x and y (planes and bit count in an icon), size, offset.
  if (file.size < 22) return UniqueIcon{};
  const unsigned char* entry = file.data + 6;
  const uint32_t size = Dword(entry + 8), offset = Dword(entry + 12);
  if (offset > file.size || size > file.size - offset) return UniqueIcon{};
  if (width <= 0 || height <= 0) {
    width = entry[0] ? entry[0] : 256;
    height = entry[1] ? entry[1] : 256;
  }

  std::vector<unsigned char> resource;
  if (asCursor) {  // a cursor resource starts with its hot spot
    resource.insert(resource.end(), entry + 4, entry + 8);
  }
  resource.insert(resource.end(), file.data + offset, file.data + offset + size);
  return UniqueIcon{CreateIconFromResourceEx(resource.data(), static_cast<DWORD>(resource.size()), !asCursor,
                                             0x00030000, width, height, LR_DEFAULTCOLOR)};
}
