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
  std::sort(distances.begin(), distances.end(), [&](const Distance& a, const Distance& b) {
    if (a.from_least != b.from_least) {
      return a.from_least < b.from_least;
    }
    return sum128_less(sums[a.place].npv, sums[b.place].npv);
  });
  std::vector<KeyedSums> sorted(count);
  for (std::size_t i = 0; i < count; ++i) {
    sorted[i] = sums[distances[i].place];
  }
  sums.swap(sorted);
}
