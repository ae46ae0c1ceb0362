#include "platform/quoted_text.h"

namespace {

// The length of the valid UTF-8 sequence for one letter at text, or 0: no overlong forms, no
// surrogates, nothing above U+10FFFF, and no control characters of the C1 range.
int utf8_letter_length(const unsigned char* text, int length) {
  const unsigned char lead = text[0];
  int size = 0;
  unsigned int code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (size > length) {
    return 0;
  }
  for (int k = 1; k < size; ++k) {
    if ((text[k] & 0xC0) != 0x80) {
      return 0;
    }
    code = (code << 6) | (text[k] & 0x3Fu);
  }
  const bool overlong = (size == 3 && code < 0x800) || (size == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  const bool c1_control = code < 0xA0;
  if (overlong || surrogate || c1_control || code > 0x10FFFF) {
    return 0;
  }
  return size;
}

}  // namespace

std::string readable_text(const char* text, int length, bool letters) {
  std::string shown;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (int k = 0; k < length;) {
    const int letter = letters ? utf8_letter_length(bytes + k, length - k) : 0;
    if (bytes[k] >= ' ' && bytes[k] < 0x7F && !(bytes[k] == ' ' && !letters)) {
      shown += text[k++];
    } else if (letter > 0) {
      shown.append(text + k, static_cast<std::size_t>(letter));
      k += letter;
    } else {
      static constexpr char HEX[] = "0123456789ABCDEF";
      shown += '\\';
      shown += 'x';
      shown += HEX[bytes[k] >> 4];
      shown += HEX[bytes[k] & 0x0F];
      ++k;
    }
  }
  return shown;
}

std::string quoted_text(const char* text, int length, bool cut, bool letters) {
  return "\"" + readable_text(text, length, letters) + (cut ? "...\"" : "\"");
}

void print_quoted_text(std::FILE* stream, const char* text, int length, bool cut, bool letters) {
  // The text is written at once, so that a console gets it whole.
  const std::string shown = quoted_text(text, length, cut, letters);
  write_console_text(stream, shown.data(), static_cast<int>(shown.size()), letters);
}
