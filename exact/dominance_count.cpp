#include "exact/dominance_count.h"

#include <bit>

namespace {

// How many of positions 0 ... i-1 of level `level` have its bit clear.
std::size_t zeros_before(const DominanceCount& points, int level, std::size_t i) {
  const std::size_t words = points.size / 64 + 1;
  const DominanceCount::Block& block =
      points.blocks[static_cast<std::size_t>(level) * words + i / 64];
  const std::uint64_t below = (std::uint64_t{1} << (i % 64)) - 1;
  return i - static_cast<std::size_t>(block.ones_before) -
         static_cast<std::size_t>(std::popcount(block.bits & below));
}

}  // namespace

DominanceCount build_dominance_count(const std::uint32_t* rank, std::size_t size) {
  DominanceCount points;
  points.size = size;
  points.levels = std::bit_width(size);
  const std::size_t words = size / 64 + 1;
  points.blocks.assign(static_cast<std::size_t>(points.levels) * words, {0, 0});
  points.zeros.assign(static_cast<std::size_t>(points.levels), 0);
  std::vector<std::uint32_t> order(rank, rank + size);
  std::vector<std::uint32_t> next(size);
  for (int level = 0; level < points.levels; ++level) {
    const int bit = points.levels - 1 - level;
    DominanceCount::Block* block = points.blocks.data() + static_cast<std::size_t>(level) * words;
    std::uint64_t ones = 0;
    for (std::size_t i = 0; i < size; ++i) {
      if (i % 64 == 0) {
        block[i / 64].ones_before = ones;
      }
      if (((order[i] >> bit) & 1u) != 0) {
        block[i / 64].bits |= std::uint64_t{1} << (i % 64);
        ++ones;
      }
    }
    if (size % 64 == 0) {
      block[size / 64].ones_before = ones;
    }
    points.zeros[static_cast<std::size_t>(level)] = size - ones;
    // Stable: the clear ones first, then the set ones, each in their order.
    std::size_t clear = 0;
    std::size_t set = size - ones;
    for (std::size_t i = 0; i < size; ++i) {
      next[((order[i] >> bit) & 1u) != 0 ? set++ : clear++] = order[i];
    }
    order.swap(next);
  }
  return points;
}

std::size_t count_dominating(const DominanceCount& points, std::size_t from, std::size_t k) {
  // Counts the ranks below k among positions [low, high), following k's bits down the levels:
  // where k has a bit set, every rank that agrees above it and has it clear is below k.
  std::size_t low = from;
  std::size_t high = points.size;
  std::size_t below = 0;
  for (int level = 0; level < points.levels; ++level) {
    const int bit = points.levels - 1 - level;
    const std::size_t low_zeros = zeros_before(points, level, low);
    const std::size_t high_zeros = zeros_before(points, level, high);
    if (((k >> bit) & 1u) != 0) {
      below += high_zeros - low_zeros;
      const std::size_t zeros = points.zeros[static_cast<std::size_t>(level)];
      low = zeros + (low - low_zeros);
      high = zeros + (high - high_zeros);
    } else {
      low = low_zeros;
      high = high_zeros;
    }
  }
  return points.size - from - below;
}
