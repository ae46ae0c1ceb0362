#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "exact/mixed_bits.h"

// Partial plans with equal float sums. Every completion of a partial plan of mines 0 ... d-1 is
// valued from nothing but its float sums (npv, production) and the options after it: two
// partial plans of the same depth whose sums have the same bits have completions of the same
// values, bit for bit. So once one of them has been searched, what the search found there
// serves every later one. Tables of whole or proportional numbers have few distinct sums and
// very many plans reaching each; there this turns a search over plans into one over sums.
//
// What a subtree's search found, as seen by the thread that searched it: how many plans it
// noted at the thread's best value as the search left it (`SubtreeEntry`). The thread's pruning
// value (its best, or any thread's best if higher) only rises, so a later visit of equal sums
// would note a subset of what the first visit noted, exactly the plans of value at least the
// pruning value of its time, and the entry's value is never above the thread's best: a later
// visit adds the count when the entry's value is not below its pruning value (it is then the
// thread's best still), and nothing otherwise. A count made while another thread's best rose
// past the entry's value may be short, but then every later pruning value is above it too. The
// plans noted, one or very many, counting from the last rise of the thread's best if the
// subtree saw it rise, number fewer than the subtree's plans, so below 2^64 where subtrees are
// kept.
struct SubtreeEntry {
  std::uint32_t npv_bits = 0;
  std::uint32_t production_bits = 0;
  std::int32_t depth = -1;
  float value = 0.0f;
  std::uint64_t count = 0;  // 0: the subtree noted no plan
};

// A fixed number of entries, each sum pair in one place chosen by its bits: a later pair that
// falls in the same place replaces the earlier one, so the memory stays bounded and a lost
// entry only costs a search again.
struct SubtreeMemo {
  std::vector<SubtreeEntry> entries;  // a power of two of them; empty: not in use
};

// Each searching thread keeps its own, this many entries (2.5 MB).
inline constexpr std::size_t SUBTREE_MEMO_ENTRIES = std::size_t{1} << 16;

// The same sums reached at several depths (productions that add up alike) have places of their
// own. The bits are mixed thoroughly, as tables of proportional entries give NPV bits that
// follow the production's.
inline std::size_t subtree_slot(const SubtreeMemo& memo, std::int32_t depth, std::uint32_t npv_bits,
                                std::uint32_t production_bits) {
  std::uint64_t key = (static_cast<std::uint64_t>(npv_bits) << 32) | production_bits;
  key ^= static_cast<std::uint64_t>(depth) * 0x9E3779B97F4A7C15u;
  return static_cast<std::size_t>(mixed_bits(key)) & (memo.entries.size() - 1);
}

// The entry in the place of a partial plan's sums, and whether it holds those sums.
inline SubtreeEntry& subtree_entry(SubtreeMemo* memo, std::int32_t depth, float npv,
                                   float production) {
  return memo->entries[subtree_slot(*memo, depth, std::bit_cast<std::uint32_t>(npv),
                                    std::bit_cast<std::uint32_t>(production))];
}

inline bool holds_sums(const SubtreeEntry& entry, std::int32_t depth, float npv, float production) {
  return entry.depth == depth && entry.npv_bits == std::bit_cast<std::uint32_t>(npv) &&
         entry.production_bits == std::bit_cast<std::uint32_t>(production);
}

// What the entry of these sums holds once their subtree has been searched.
inline SubtreeEntry subtree_found(std::int32_t depth, float npv, float production, float value,
                                  std::uint64_t count) {
  return {std::bit_cast<std::uint32_t>(npv), std::bit_cast<std::uint32_t>(production), depth, value,
          count};
}
