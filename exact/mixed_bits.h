#pragma once

#include <cstdint>

// A key's 64 bits mixed thoroughly (the finaliser of splitmix64), so that the hash tables of
// partial sums spread them evenly: tables of proportional entries give NPV bits that follow the
// production's, and sums of tenths share their low bits.
inline std::uint64_t mixed_bits(std::uint64_t key) {
  key = (key ^ (key >> 30)) * 0xBF58476D1CE4E5B9u;
  key = (key ^ (key >> 27)) * 0x94D049BB133111EBu;
  return key ^ (key >> 31);
}
