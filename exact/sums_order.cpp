#include "exact/sums_order.h"

#include <algorithm>

namespace {

struct Distance {
  std::uint64_t from_least;  // of its production from the least
  std::uint32_t place;       // of its sum in the layer
};

bool npv_less(const std::vector<Sums>& sums, const Distance& a, const Distance& b) {
  return sum128_less(sums[a.place].npv, sums[b.place].npv);
}

// A stable sort by the distances' bytes, least first, passing over the bytes that are the same in
// every distance (a layer's productions lie close together, so few bytes differ); then equal
// distances in increasing NPV.
void sort_by_bytes(const std::vector<Sums>& sums, std::vector<Distance>* sorted) {
  std::vector<Distance>& distances = *sorted;
  const std::size_t count = distances.size();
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
  for (std::size_t first = 0; first < count;) {
    std::size_t end = first + 1;
    while (end < count && distances[end].from_least == distances[first].from_least) {
      ++end;
    }
    if (end - first > 1) {
      std::sort(distances.begin() + static_cast<std::ptrdiff_t>(first),
                distances.begin() + static_cast<std::ptrdiff_t>(end),
                [&](const Distance& a, const Distance& b) { return npv_less(sums, a, b); });
    }
    first = end;
  }
}

}  // namespace

void sort_by_sums(const std::vector<Sums>& sums, std::vector<std::uint32_t>* places) {
  std::vector<std::uint32_t>& order = *places;
  const std::size_t count = order.size();
  auto sort_whole = [&] {
    std::sort(order.begin(), order.end(), [&sums](std::uint32_t a, std::uint32_t b) {
      if (!(sums[a].production == sums[b].production)) {
        return sum128_less(sums[a].production, sums[b].production);
      }
      return sum128_less(sums[a].npv, sums[b].npv);
    });
  };
  if (count < BYTE_SORT_LEAST) {
    sort_whole();
    return;
  }
  Sum128 least = sums[order[0]].production;
  Sum128 most = least;
  for (const std::uint32_t place : order) {
    const Sum128 production = sums[place].production;
    least = sum128_less(production, least) ? production : least;
    most = sum128_less(most, production) ? production : most;
  }
  // Signed sums, so the spread is below 2^64 exactly when its high word is 0, and each
  // distance from the least is then its low word, in the productions' order.
  if (sum128_subtract(most, least).high != 0) {
    sort_whole();
    return;
  }
  std::vector<Distance> distances(count);
  for (std::size_t i = 0; i < count; ++i) {
    distances[i] = {sum128_subtract(sums[order[i]].production, least).low, order[i]};
  }
  sort_by_bytes(sums, &distances);
  for (std::size_t i = 0; i < count; ++i) {
    order[i] = distances[i].place;
  }
}
