#include "chunks/char_code.h"

#include <cstring>

namespace avimemo {

int16_t IdentifyCharCode(const uint8_t* prefix) {
  struct Name {
    int16_t code;
    char bytes[8];
  };
  // Compared in this order; each name with the NULs that complete its 8 bytes.
  static const Name kNames[] = {
      {CC_ASCII, {'A', 'S', 'C', 'I', 'I', 0, 0, 0}},
      {CC_JIS, {'J', 'I', 'S', 0, 0, 0, 0, 0}},
      {CC_SJIS, {'S', '-', 'J', 'I', 'S', 0, 0, 0}},
      {CC_UNICODE, {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0}},
      {CC_8859_1, {'8', '8', '5', '9', '-', '1', 0, 0}},
  };
  for (const Name& name : kNames) {
    if (std::memcmp(prefix, name.bytes, 8) == 0) return name.code;
  }
  return CC_OTHER;
}

}  // namespace avimemo
