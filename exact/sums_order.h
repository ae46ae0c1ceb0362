#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/distinct_sums_layer.h"

// The order of a layer's distinct sums that the dominance test sweeps
// (exact/distinct_sums_layer.h): increasing production, and increasing NPV where the productions
// are equal.

// Below this many sums a comparison sort of the places costs less than the byte sort's passes
// over its 256 counts a byte.
inline constexpr std::size_t BYTE_SORT_LEAST = 1024;

// Sorts `places`, places of distinct sums of `sums`, into that order. A layer's productions lie
// close together, so where a long layer's spread fits in 64 bits they are sorted as one-word
// distances from the least, by their bytes that differ, the NPVs compared only where those are
// equal; else by both sums whole.
void sort_by_sums(const std::vector<Sums>& sums, std::vector<std::uint32_t>* places);
