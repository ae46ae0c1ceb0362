/*
 * Reads one command-line word as a real or as a bounded count and returns whether the word was
 * accepted. The float overload decides which reals pass; the double overload asks it first and
 * only then parses the same word again in double precision.
 */
#include "data/command_line_number.h"

#include <cstdlib>

#include "data/table_number.h"

namespace {

// The word's length, or TABLE_WORD_CAPACITY + 1 for one longer than a number may be, without
// reading further into it.
int word_length(const char* word) {
  int length = 0;
  while (length <= TABLE_WORD_CAPACITY && word[length] != '\0') {
    ++length;
  }
  return length;
}

}  // namespace

bool read_command_line_real(const char* word, float* value) {
  return word != nullptr &&
         read_table_number(word, word_length(word), value) == TableNumber::number;
}

bool read_command_line_real(const char* word, double* value) {
  float rounded = 0.0f;
  if (!read_command_line_real(word, &rounded)) {
    return false;
  }
  *value = std::strtod(word, nullptr);
  return true;
}

bool read_command_line_count(const char* word, int largest, int* value) {
  if (word == nullptr || *word == '\0') {
    return false;
  }
  long long result = 0;
  for (const char* c = word; *c != '\0'; ++c) {
    if (!is_digit(*c)) {
      return false;
    }
    result = result * 10 + (*c - '0');
    // Tested after each digit, so a long word is refused before the sum can overflow: with largest
    // 20, "2000" gives 2, 20, 200 and stops there.
    if (result > largest) {
      return false;
    }
  }
  *value = static_cast<int>(result);
  return true;
}
