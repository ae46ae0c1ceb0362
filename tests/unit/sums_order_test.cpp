#include "exact/sums_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// A case's sums as given, each with a name that follows it through the sort.
struct Keyed {
  Sum128 production;
  Sum128 npv;
  std::uint32_t at;
};

bool in_order(const Keyed& a, const Keyed& b) {
  if (!(a.production == b.production)) {
    return sum128_less(a.production, b.production);
  }
  return sum128_less(a.npv, b.npv);
}

// The places of a layer of these sums, sorted: the names in their order.
std::vector<std::uint32_t> sorted_names(const std::vector<Keyed>& keyed) {
  std::vector<Sums> layer;
  std::vector<std::uint32_t> places;
  for (const Keyed& each : keyed) {
    places.push_back(static_cast<std::uint32_t>(layer.size()));
    layer.push_back({each.npv, each.production, 1, -1, 0});
  }
  sort_by_sums(layer, &places);
  std::vector<std::uint32_t> names;
  for (const std::uint32_t place : places) {
    names.push_back(keyed[place].at);
  }
  return names;
}

void expect_sorted_as_whole_sums(const std::vector<Keyed>& keyed, const char* where) {
  std::vector<Keyed> expected = keyed;
  std::sort(expected.begin(), expected.end(), in_order);
  const std::vector<std::uint32_t> names = sorted_names(keyed);
  ASSERT_EQ(names.size(), expected.size()) << where;
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i], expected[i].at) << where << " place " << i;
  }
}

// Distinct sums from `base` to `base` + `spread`, both ends among them, the productions on 32
// steps so that many are equal and their NPVs decide.
std::vector<Keyed> sums_near(std::mt19937_64* random, Sum128 base, std::uint64_t spread,
                             int count) {
  std::vector<Keyed> keyed;
  std::uniform_int_distribution<int> npv_value(-40, 40);
  const std::uint64_t step = spread / 32 + 1;
  for (int i = 0; i < count; ++i) {
    const std::uint64_t offset = i == 0 ? spread : (*random)() % 32 * step;
    keyed.push_back({sum128_add(base, Sum128{offset, 0}),
                     sum128_of(npv_value(*random) * 100000 + i), static_cast<std::uint32_t>(i)});
  }
  return keyed;
}

TEST(SumsOrder, SortsAsTheWholeSumsWhateverTheirSpread) {
  std::mt19937_64 random(5);
  const Sum128 far_above = sum128_shifted(3, 100, false);
  const Sum128 far_below = sum128_shifted(5, 90, true);
  const struct {
    const char* where;
    Sum128 base;
    std::uint64_t spread;
  } cases[] = {
      {"near zero", sum128_of(0), 1000},
      {"negative near zero", sum128_of(-500), 1000},
      {"far above 2^64", far_above, 1u << 20},
      {"far below -2^64", far_below, 1u << 20},
      {"a spread of 2^64 - 1", sum128_of(-7), ~std::uint64_t{0}},
  };
  // Short layers are sorted by comparison, long ones by bytes.
  for (const int count : {300, 3000}) {
    for (const auto& each : cases) {
      expect_sorted_as_whole_sums(sums_near(&random, each.base, each.spread, count), each.where);
    }
  }
}

// Past 2^64 apart, distances from the least no longer fit one word: a distance of 2^64 + 1
// would wrap to 1 and sort below one of 7.
TEST(SumsOrder, SortsProductionsFartherApartThanOneWordHolds) {
  const Sum128 least = sum128_of(-3);
  const Sum128 one_word_on = sum128_add(least, sum128_shifted(1, 64, false));
  const std::vector<Keyed> cases[] = {
      {{sum128_add(one_word_on, sum128_of(1)), sum128_of(0), 0},
       {sum128_add(least, sum128_of(7)), sum128_of(0), 1},
       {least, sum128_of(0), 2}},
      {{sum128_add(least, sum128_of(7)), sum128_of(4), 0},
       {one_word_on, sum128_of(-2), 1},
       {least, sum128_of(9), 2},
       {sum128_add(least, sum128_of(7)), sum128_of(-4), 3}},
      {{sum128_add(least, sum128_of(~std::uint64_t{0} >> 1)), sum128_of(0), 0},
       {sum128_add(least, sum128_shifted(1, 63, false)), sum128_of(0), 1},
       {least, sum128_of(0), 2}},
  };
  int case_number = 0;
  for (const std::vector<Keyed>& keyed : cases) {
    const std::string where = "case " + std::to_string(case_number++);
    expect_sorted_as_whole_sums(keyed, where.c_str());
    // Long enough for the byte sort, were the spread to fit one word: more sums at the least.
    std::vector<Keyed> long_layer = keyed;
    for (std::uint32_t i = 0; i < 2000; ++i) {
      long_layer.push_back({least, sum128_of(100 + i), 10 + i});
    }
    expect_sorted_as_whole_sums(long_layer, (where + ", long").c_str());
  }
  EXPECT_EQ(sorted_names(cases[0]), (std::vector<std::uint32_t>{2, 1, 0}));
}

// Productions apart by one bit, the top one of its byte: that byte differs, however little.
// Short and long layers, sorted by comparison and by bytes.
TEST(SumsOrder, SortsProductionsThatDifferInOneBitOfAByte) {
  for (const int count : {3, 2001}) {
    for (const int bit : {7, 15, 39, 63}) {
      const Sum128 low = sum128_of(-11);
      const Sum128 high = sum128_add(low, sum128_shifted(1, bit, false));
      std::vector<Keyed> keyed;
      for (int i = 0; i < count; ++i) {
        keyed.push_back(
            {i % 2 == 0 ? high : low, sum128_of(count - i), static_cast<std::uint32_t>(i)});
      }
      const std::string where = "bit " + std::to_string(bit) + " count " + std::to_string(count);
      expect_sorted_as_whole_sums(keyed, where.c_str());
    }
  }
}

TEST(SumsOrder, LeavesNoneOrOneSumAsItIs) {
  EXPECT_TRUE(sorted_names({}).empty());
  EXPECT_EQ(sorted_names({{sum128_of(4), sum128_of(-1), 9}}), (std::vector<std::uint32_t>{9}));
}

}  // namespace
