#include "driver/random_source.h"

#include "driver/vector_width.h"

namespace {

// MT19937's parameters: the state holds STATE_SIZE words, the twist pairs word i with word
// i + SHIFT_SIZE.
constexpr int STATE_SIZE = RANDOM_BLOCK_SIZE;
constexpr int SHIFT_SIZE = 397;
constexpr std::uint32_t MATRIX_A = 0x9908b0dfu;
constexpr std::uint32_t UPPER_BIT = 0x80000000u;
constexpr std::uint32_t LOWER_BITS = 0x7fffffffu;

std::uint32_t state[STATE_SIZE];
// Tempered outputs in drawing order: those from `taken` to `filled` are yet to be drawn. Room for
// one twist beside fewer than a twist's worth left over.
std::uint32_t block[2 * STATE_SIZE];
int taken = 0;
int filled = 0;

// One word of MT19937's twist. The low bit of `lower` decides whether MATRIX_A is added; the
// shift pair spreads it over the word (a mask instead of a branch, so that loops vectorise).
std::uint32_t twisted(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
  const std::uint32_t y = (upper & UPPER_BIT) | (lower & LOWER_BITS);
  const auto low_bit = static_cast<std::uint32_t>(static_cast<std::int32_t>(lower << 31) >> 31);
  return far ^ (y >> 1) ^ (low_bit & MATRIX_A);
}

std::uint32_t tempered(std::uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  return y ^ (y >> 18);
}

// The whole-state twist of MT19937, each new word tempered as it is made and written to out. Split
// where word i + SHIFT_SIZE wraps round, so that each loop reads only words its own iterations do
// not write and the compiler can run it several words at a time, four with SSE2 and eight with
// AVX2; the results are the engine's, in its order.
void twist_words(std::uint32_t* out) {
  for (int i = 0; i < STATE_SIZE - SHIFT_SIZE; ++i) {
    state[i] = twisted(state[i], state[i + 1], state[i + SHIFT_SIZE]);
    out[i] = tempered(state[i]);
  }
  for (int i = STATE_SIZE - SHIFT_SIZE; i < STATE_SIZE - 1; ++i) {
    state[i] = twisted(state[i], state[i + 1], state[i + SHIFT_SIZE - STATE_SIZE]);
    out[i] = tempered(state[i]);
  }
  state[STATE_SIZE - 1] = twisted(state[STATE_SIZE - 1], state[0], state[SHIFT_SIZE - 1]);
  out[STATE_SIZE - 1] = tempered(state[STATE_SIZE - 1]);
}

#ifdef LAVRA_WIDE_VECTORS
// The same loops compiled for AVX2: flatten puts twisted and tempered inside, where the compiler
// may use the wider vectors.
__attribute__((target("avx2"), flatten)) void twist_words_wide(std::uint32_t* out) {
  twist_words(out);
}
#endif

void twist(std::uint32_t* out) {
#ifdef LAVRA_WIDE_VECTORS
  if (wide_vectors()) {
    twist_words_wide(out);
    return;
  }
#endif
  twist_words(out);
}

std::uint32_t draw() {
  if (taken == filled) {
    twist(block);
    taken = 0;
    filled = STATE_SIZE;
  }
  return block[taken++];
}

}  // namespace

void seed_random(std::int32_t seed) {
  state[0] = static_cast<std::uint32_t>(seed);
  for (int i = 1; i < STATE_SIZE; ++i) {
    state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
  }
  taken = 0;
  filled = 0;
}

int random_index(int n) {
  if (n == 0) {
    return 0;
  }
  return static_cast<int>(index_of_draw(draw(), static_cast<std::uint32_t>(n)));
}

float random_real_at_step(float a, float b, std::uint32_t step) {
  return static_cast<float>(static_cast<double>(a) +
                            static_cast<double>(step) * 0.0001 *
                                (static_cast<double>(b) - static_cast<double>(a)));
}

float random_real(float a, float b) {
  if (a == b) {
    return a;
  }
  return random_real_at_step(a, b, step_of_draw(draw()));
}

void random_selection(std::int32_t* selection, int n, int m) {
  for (int i = 0; i < n; ++i) {
    selection[i] = random_index(m);
  }
}

int random_block(const std::uint32_t** draws, int wanted) {
  if (filled - taken < wanted) {
    const int left = filled - taken;
    for (int i = 0; i < left; ++i) {
      block[i] = block[taken + i];
    }
    twist(block + left);
    taken = 0;
    filled = left + STATE_SIZE;
  }
  *draws = block + taken;
  return filled - taken;
}

void random_take(int count) {
  taken += count;
}
