/*
 * Checks a word's form by one pass over its bytes, and converts it to a float only once the form
 * has passed.
 */
#include "data/table_number.h"

#include <cmath>
#include <cstdlib>

bool is_table_number(const char* text, int length) {
  if (length <= 0 || length > TABLE_WORD_CAPACITY) {
    return false;
  }
  const char* c = text;
  const char* end = text + length;
  if (*c == '+' || *c == '-') {
    ++c;
  }
  int digits = 0;
  while (c < end && is_digit(*c)) {
    ++c;
    ++digits;
  }
  if (c < end && *c == '.') {
    ++c;
    while (c < end && is_digit(*c)) {
      ++c;
      ++digits;
    }
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "-" and "."
  // fail.
  if (digits == 0) {
    return false;
  }
  if (c < end && (*c == 'e' || *c == 'E')) {
    ++c;
    if (c < end && (*c == '+' || *c == '-')) {
      ++c;
    }
    if (c == end || !is_digit(*c)) {
      return false;
    }
    while (c < end && is_digit(*c)) {
      ++c;
    }
  }
  return c == end;
}

TableNumber read_table_number(const char* text, int length, float* value) {
  if (!is_table_number(text, length)) {
    return TableNumber::not_a_number;
  }
  const float read = std::strtof(text, nullptr);
  // An overflowing word such as "1e60" comes back from strtof as infinity and fails this test,
  // leaving *value unwritten.
  if (!(std::fabs(read) <= TABLE_NUMBER_LIMIT)) {
    return TableNumber::out_of_range;
  }
  *value = read;
  return TableNumber::number;
}
