/*
 * Folds a name byte by byte, taken as UTF-8: ASCII capitals become small letters, and the accented
 * vowels and cedilla of the pairs that begin with 0xC3 become one plain letter.
 */
#include "data/folded_name.h"

std::string folded_name(const std::string& name) {
  std::string result;
  for (std::size_t k = 0; k < name.size(); ++k) {
    const auto byte = static_cast<unsigned char>(name[k]);
    if (byte == 0xC3 && k + 1 < name.size()) {
      // Capital and small letter differ in bit 0x20 of the second byte: Ç is C3 87, and 0x87 |
      // 0x20 is 0xA7, which gives "c".
      const auto next = static_cast<unsigned char>(name[k + 1]) | 0x20u;  // upper to lower
      const char* plain = nullptr;
      if (next >= 0xA0 && next <= 0xA5) {
        plain = "a";
      } else if (next == 0xA7) {
        plain = "c";
      } else if (next >= 0xA8 && next <= 0xAB) {
        plain = "e";
      } else if (next >= 0xAC && next <= 0xAF) {
        plain = "i";
      } else if (next >= 0xB2 && next <= 0xB6) {
        plain = "o";
      } else if (next >= 0xB9 && next <= 0xBC) {
        plain = "u";
      }
      if (plain != nullptr) {
        result += plain;
        ++k;
        continue;
      }
    }
    // A pair with no plain letter above, such as ñ, passes through here unchanged, one byte at a
    // time.
    result += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
  }
  return result;
}
