/*
 * Guesses from the bytes of a rejected word what the user fed in, falling back to no hint when the
 * signs are mixed.
 */
#include "data/word_hint.h"

#include "data/table_number.h"

WordHint word_hint(const char* word, int length, bool at_file_start) {
  // Tested before the loop, which would give up on the mark's bytes since both lie above visible
  // ASCII.
  if (at_file_start && length >= 2) {
    const auto first = static_cast<unsigned char>(word[0]);
    const auto second = static_cast<unsigned char>(word[1]);
    if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) {
      return WordHint::utf16_text;
    }
  }
  int commas = 0;
  int last_comma = -1;
  bool point = false;
  for (int k = 0; k < length; ++k) {
    // Bytes that are not visible text are no spreadsheet's doing: no guess about them.
    const auto byte = static_cast<unsigned char>(word[k]);
    if (byte <= ' ' || byte >= 0x7F) {
      return WordHint::none;
    }
    if (word[k] == ';') {
      return WordHint::separator;
    }
    if (word[k] == ',') {
      ++commas;
      last_comma = k;
    }
    point = point || word[k] == '.';
  }
  if (commas > 1) {
    return WordHint::separator;
  }
  // The bounds on last_comma keep both neighbour reads inside the word: "1,5" passes, ",5" and
  // "5," do not, and "1.234,5" is left out by its point.
  if (commas == 1 && !point && last_comma > 0 && last_comma < length - 1 &&
      is_digit(word[last_comma - 1]) && is_digit(word[last_comma + 1])) {
    return WordHint::decimal_comma;
  }
  return WordHint::none;
}
