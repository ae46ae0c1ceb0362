#include "driver/random_source.h"

#include <random>

namespace {

std::mt19937 engine;

}  // namespace

void seed_random(std::int32_t seed) {
  engine.seed(static_cast<std::uint32_t>(seed));
}

int random_index(int n) {
  if (n == 0) {
    return 0;
  }
  return static_cast<int>(engine() % static_cast<std::uint32_t>(n));
}

float random_real(float a, float b) {
  if (a == b) {
    return a;
  }
  const std::uint32_t r = engine();
  const double step = static_cast<double>(r % 10000u) * 0.0001;
  return static_cast<float>(static_cast<double>(a) +
                            step * (static_cast<double>(b) - static_cast<double>(a)));
}

void random_selection(std::int32_t* selection, int n, int m) {
  for (int i = 0; i < n; ++i) {
    selection[i] = random_index(m);
  }
}
