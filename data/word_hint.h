#pragma once

// What a rejected word suggests the user did, for a hint beside the error message.
enum class WordHint {
  none,
  decimal_comma,  // one comma between digits and no point: "1,5"
  separator,      // a semicolon or several commas: a spreadsheet's separated line, "0;1.5;2"
  utf16_text,     // the file starts with a UTF-16 byte-order mark
};

// The hint for a rejected word of `length` bytes; `at_file_start` tells whether it began at the
// first byte of the file. Commas and semicolons give a hint only in a word of visible ASCII.
WordHint word_hint(const char* word, int length, bool at_file_start);
