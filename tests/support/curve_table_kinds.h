#pragma once

#include <cstdint>
#include <cstring>
#include <random>

// The kinds of table the curve's tests draw at random: how one entry of each table is drawn, and
// whether some options are excluded; and a float's bits, which the tests compare to the bit.
inline std::uint32_t bits_of(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

struct TableKind {
  const char* name;
  int n;
  int m;
  float (*production)(std::mt19937&);
  float (*npv)(std::mt19937&);
  bool masked;
};

inline float tenths(std::mt19937& g) {
  return static_cast<float>(g() % 200) * 0.1f;
}
inline float hundredths(std::mt19937& g) {
  return static_cast<float>(static_cast<int>(g() % 3000) - 500) * 0.01f;
}
inline float small_integer(std::mt19937& g) {
  return static_cast<float>(g() % 4);
}
// NPVs around 2^24, where adding 0.5 or 1 may be rounded away: a plan of less partial NPV can
// end with the same total as one of more, and plans tie by rounding.
inline float near_two_to_24(std::mt19937& g) {
  const float values[] = {16777216.0f, 16777218.0f, 0.5f, 1.0f, 1.5f, 0.25f, -1.0f, 3.0f};
  return values[g() % 8];
}
inline float few_productions(std::mt19937& g) {
  const float values[] = {0.0f, 1.0f, 2.0f, 0.1f, 0.2f};
  return values[g() % 5];
}
inline float signed_tenths(std::mt19937& g) {
  return static_cast<float>(static_cast<int>(g() % 60) - 20) * 0.1f;
}
