#pragma once

#include <string>

// The encodings a spreadsheet saves a CSV export in, each made UTF-8 for the reader.

// Appends the code point, at most U+10FFFF, to `text` in UTF-8.
void append_utf8(unsigned int code, std::string* text);

// Whether the bytes are UTF-8 throughout: no overlong forms, no surrogates, nothing above
// U+10FFFF, no sequence cut short (at the end of the bytes, too).
bool is_utf8(const std::string& bytes);

// UTF-16 text, from `start` (past its byte-order mark), as UTF-8; a lone surrogate becomes
// U+FFFD, and an odd last byte is dropped.
std::string utf8_of_utf16(const std::string& bytes, std::size_t start, bool little_endian);

// Windows-1252 text as UTF-8. Its five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) are the C1
// controls of the same codes, as Latin-1 has them; so a Latin-1 file reads as Latin-1 too, but
// for the bytes 0x80 to 0x9F, which a Latin-1 text never holds as letters.
std::string utf8_of_windows_1252(const std::string& bytes);
