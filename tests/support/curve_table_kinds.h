#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "tests/support/test_matrix.h"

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

// The two tables of a kind and its mask of allowed options (all 1 where the kind excludes none),
// drawn from `seed`.
struct DrawnTables {
  TestMatrix production;
  TestMatrix npv;
  std::vector<unsigned char> allowed;
};

inline DrawnTables draw_tables(const TableKind& kind, unsigned seed) {
  std::mt19937 g(seed);
  std::vector<std::vector<float>> p(kind.n, std::vector<float>(kind.m));
  std::vector<std::vector<float>> v(kind.n, std::vector<float>(kind.m));
  std::vector<unsigned char> allowed(static_cast<std::size_t>(kind.n * kind.m), 1);
  for (int i = 0; i < kind.n; ++i) {
    for (int j = 0; j < kind.m; ++j) {
      p[i][j] = kind.production(g);
      v[i][j] = kind.npv(g);
      if (kind.masked && j != static_cast<int>(g() % kind.m)) {
        allowed[i * kind.m + j] = static_cast<unsigned char>(g() % 2);
      }
    }
  }
  return DrawnTables{TestMatrix(p), TestMatrix(v), allowed};
}
