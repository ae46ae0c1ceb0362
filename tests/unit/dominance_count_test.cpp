#include "exact/dominance_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Every query of point sets whose sizes sit on and beside the 64-position blocks and the powers
// of two of the levels, against a count of the points one by one.
TEST(DominanceCount, CountsThePointsOfEveryQuadrant) {
  std::mt19937 random(13u);
  for (const std::size_t size : {0, 1, 2, 3, 63, 64, 65, 127, 128, 129, 300}) {
    SCOPED_TRACE("size " + std::to_string(size));
    std::vector<std::uint32_t> rank(size);
    std::iota(rank.begin(), rank.end(), 0u);
    std::shuffle(rank.begin(), rank.end(), random);
    const DominanceCount points = build_dominance_count(rank.data(), size);
    for (std::size_t from = 0; from <= size; ++from) {
      for (std::size_t k = 0; k <= size; ++k) {
        const auto expected = std::count_if(rank.begin() + static_cast<std::ptrdiff_t>(from),
                                            rank.end(), [k](std::uint32_t r) { return r >= k; });
        ASSERT_EQ(count_dominating(points, from, k), static_cast<std::size_t>(expected))
            << "from " << from << " k " << k;
      }
    }
  }
}

}  // namespace
