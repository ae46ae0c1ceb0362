/*
 * Turns the text encodings of a CSV export into UTF-8 and tests whether bytes are UTF-8 already.
 * Both converters decode one character at a time to a code point and pass it to append_utf8, which
 * does the encoding for them. The functions share no state apart from the constant Windows-1252
 * table, so they can be called in any order.
 */
#include "spreadsheet/text_encoding.h"

namespace {

// The letters of Windows-1252 at 0x80 to 0x9F; the undefined bytes keep their own code.
constexpr unsigned int WINDOWS_1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

// The lead byte marks the length and each later byte carries six bits, so U+20AC goes out as E2 82
// AC. The code is not checked here; utf8_of_utf16 replaces lone surrogates before it calls.
void append_utf8(unsigned int code, std::string* text) {
  if (code < 0x80) {
    *text += static_cast<char>(code);
  } else if (code < 0x800) {
    *text += static_cast<char>(0xC0 | (code >> 6));
    *text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *text += static_cast<char>(0xE0 | (code >> 12));
    *text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *text += static_cast<char>(0xF0 | (code >> 18));
    *text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool is_utf8(const std::string& bytes) {
  const std::size_t size = bytes.size();
  std::size_t k = 0;
  while (k < size) {
    const auto lead = static_cast<unsigned char>(bytes[k]);
    if (lead < 0x80) {
      ++k;
      continue;
    }
    std::size_t length = 0;
    unsigned int code = 0;
    unsigned int least = 0;  // below it the form is overlong
    // C0 and C1 could only begin overlong forms, and F5 upwards only codes above U+10FFFF, so they
    // fall through to the refusal along with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1Fu;
      least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0Fu;
      least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07u;
      least = 0x10000;
    } else {
      return false;
    }
    // k is below size here, so the subtraction cannot wrap, and the loop below stays inside the
    // bytes.
    if (size - k < length) {
      return false;
    }
    for (std::size_t j = 1; j < length; ++j) {
      const auto next = static_cast<unsigned char>(bytes[k + j]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3Fu);
    }
    // The lead byte alone does not settle these cases: E0 80 80 decodes to 0, below 0x800, and ED
    // A0 80 to the surrogate U+D800.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      return false;
    }
    k += length;
  }
  return true;
}

std::string utf8_of_utf16(const std::string& bytes, std::size_t start, bool little_endian) {
  std::string text;
  for (std::size_t k = start; k + 1 < bytes.size(); k += 2) {
    const auto low = static_cast<unsigned char>(bytes[little_endian ? k : k + 1]);
    const auto high = static_cast<unsigned char>(bytes[little_endian ? k + 1 : k]);
    unsigned int code = (static_cast<unsigned int>(high) << 8) | low;
    if (code >= 0xD800 && code <= 0xDBFF && k + 3 < bytes.size()) {
      const auto low2 = static_cast<unsigned char>(bytes[little_endian ? k + 2 : k + 3]);
      const auto high2 = static_cast<unsigned char>(bytes[little_endian ? k + 3 : k + 2]);
      const unsigned int next = (static_cast<unsigned int>(high2) << 8) | low2;
      if (next >= 0xDC00 && next <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
        k += 2;
      } else {
        // Only the first unit is replaced; the one after it is decoded in the next round, so a
        // valid letter there is kept.
        code = 0xFFFD;
      }
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    append_utf8(code, &text);
  }
  return text;
}

std::string utf8_of_windows_1252(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // From 0xA0 up, as below 0x80, the byte is its own code point; 0x80 becomes U+20AC by the
    // table.
    append_utf8(byte >= 0x80 && byte < 0xA0 ? WINDOWS_1252_HIGH[byte - 0x80] : byte, &text);
  }
  return text;
}
