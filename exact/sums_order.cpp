#include "exact/sums_order.h"

#include <algorithm>

void sort_by_sums(std::vector<KeyedSums>* keyed) {
  std::vector<KeyedSums>& sums = *keyed;
  const std::size_t count = sums.size();
  if (count < 2) {
    return;
  }
  Sum128 least = sums[0].production;
  Sum128 most = least;
  for (const KeyedSums& each : sums) {
    least = sum128_less(each.production, least) ? each.production : least;
    most = sum128_less(most, each.production) ? each.production : most;
  }
  // Signed sums, so the spread is below 2^64 exactly when its high word is 0, and each
  // distance from the least is then its low word, in the productions' order.
  if (sum128_subtract(most, least).high != 0) {
    std::sort(sums.begin(), sums.end(), [](const KeyedSums& a, const KeyedSums& b) {
      if (!(a.production == b.production)) {
        return sum128_less(a.production, b.production);
      }
      return sum128_less(a.npv, b.npv);
    });
    return;
  }
  struct Distance {
    std::uint64_t from_least;
    std::uint32_t place;
  };
  std::vector<Distance> distances(count);
  for (std::size_t i = 0; i < count; ++i) {
    distances[i] = {sum128_subtract(sums[i].production, least).low, static_cast<std::uint32_t>(i)};
  }
  // A stable sort by the distance's bytes, least first, passing over the bytes that are the
  // same in every distance: a layer's productions lie close together, so few bytes differ.
  std::uint64_t differing = 0;
  for (const Distance& each : distances) {
    differing |= each.from_least ^ distances[0].from_least;
  }
  std::vector<Distance> spare(count);
  for (int shift = 0; shift < 64; shift += 8) {
    if (((differing >> shift) & 0xFFu) == 0) {
      continue;
    }
    std::size_t starts[257] = {};
    for (const Distance& each : distances) {
      ++starts[((each.from_least >> shift) & 0xFFu) + 1];
    }
    for (int byte = 0; byte < 256; ++byte) {
      starts[byte + 1] += starts[byte];
    }
    for (const Distance& each : distances) {
      spare[starts[(each.from_least >> shift) & 0xFFu]++] = each;
    }
    distances.swap(spare);
  }
  // Equal productions in increasing NPV.
  for (std::size_t first = 0; first < count;) {
    std::size_t end = first + 1;
    while (end < count && distances[end].from_least == distances[first].from_least) {
      ++end;
    }
    if (end - first > 1) {
      std::sort(distances.begin() + static_cast<std::ptrdiff_t>(first),
                distances.begin() + static_cast<std::ptrdiff_t>(end),
                [&](const Distance& a, const Distance& b) {
                  return sum128_less(sums[a.place].npv, sums[b.place].npv);
                });
    }
    first = end;
  }
  std::vector<KeyedSums> sorted(count);
  for (std::size_t i = 0; i < count; ++i) {
    sorted[i] = sums[distances[i].place];
  }
  sums.swap(sorted);
}
