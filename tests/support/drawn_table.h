#pragma once

#include <cstddef>
#include <random>
#include <vector>

// Tables of the counts' tests: entries drawn as whole numbers between low and high times `step`.
struct Draw {
  int low;
  int high;
  float step;
};

inline std::vector<std::vector<float>> draw(std::mt19937& random, int n, int m, Draw how) {
  std::uniform_int_distribution<int> pick(how.low, how.high);
  std::vector<std::vector<float>> rows(static_cast<std::size_t>(n),
                                       std::vector<float>(static_cast<std::size_t>(m)));
  for (auto& row : rows) {
    for (auto& cell : row) {
      cell = static_cast<float>(pick(random)) * how.step;
    }
  }
  return rows;
}
