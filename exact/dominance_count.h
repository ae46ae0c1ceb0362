#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A static set of points (position i, rank[i]) over positions 0 ... size-1 whose ranks are
// distinct numbers below size, answering "how many points from position `from` on have a rank of
// at least k" in one step per bit of size, whatever the query: the points are sorted by rank one
// bit at a time, most significant first, and each level keeps for every position whether its
// rank has that bit and how many before it have (a wavelet matrix). It counts as looking at the
// points one by one counts, which tests/unit/dominance_count_test.cpp does for every query on
// sizes on and beside the 64-position blocks and the powers of two of the levels.
struct DominanceCount {
  std::size_t size = 0;
  int levels = 0;  // bits of the largest query, size
  // Per level, 64 positions a block: their bits, and how many of the positions before the block
  // have the bit set.
  struct Block {
    std::uint64_t bits;
    std::uint64_t ones_before;
  };
  std::vector<Block> blocks;       // levels x (size / 64 + 1)
  std::vector<std::size_t> zeros;  // per level: how many positions have the bit clear
};

DominanceCount build_dominance_count(const std::uint32_t* rank, std::size_t size);

// How many of positions from ... size-1 have a rank >= k (from <= size, k <= size).
std::size_t count_dominating(const DominanceCount& points, std::size_t from, std::size_t k);
