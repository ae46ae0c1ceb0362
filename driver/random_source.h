#pragma once

#include <cstdint>

#include "driver/draw_remainder.h"

// The one random source of the process: the Mersenne Twister MT19937, with the same sequence as
// std::mt19937 seeded with the seed, so that a seed gives the same numbers with every compiler
// and library. Each draw is one step of the engine (0 ... 2^32 - 1).
void seed_random(std::int32_t seed);

// 0 without drawing when n is 0; otherwise index_of_draw of the next draw.
int random_index(int n);

// What random_index(n) makes of a draw, for n >= 1: the draw modulo n.
inline std::uint32_t index_of_draw(std::uint32_t draw, std::uint32_t n) {
  return remainder_by_multiplication(draw, n);
}

// Draws modulo this many give the steps of random_real.
inline constexpr std::uint32_t RANDOM_REAL_STEPS = 10000;

// The step of random_real that a draw gives.
inline std::uint32_t step_of_draw(std::uint32_t draw) {
  return index_of_draw(draw, RANDOM_REAL_STEPS);
}

// What random_real(a, b) returns for a draw whose remainder modulo RANDOM_REAL_STEPS is step:
// a + step * 0.0001 * (b - a), formed in double and rounded once.
float random_real_at_step(float a, float b, std::uint32_t step);

// a without drawing when a equals b; otherwise random_real_at_step(a, b, step_of_draw(r)) for the
// next draw r, so it moves in steps of a ten-thousandth of the range and never reaches b.
float random_real(float a, float b);

// Sets entry i, for i = 0 ... n - 1 in order, to random_index(m).
void random_selection(std::int32_t* selection, int n, int m);

// How many draws random_block can always offer at once: one twist of the engine.
inline constexpr int RANDOM_BLOCK_SIZE = 624;

// Draws taken straight from the engine, for loops that draw millions of times: points *draws at
// the next draws in order and returns how many there are, at least `wanted` (1 ...
// RANDOM_BLOCK_SIZE), twisting the engine once more first when fewer are left. Nothing counts as
// drawn until random_take says so; a later random_index, random_real or random_block continues
// after the draws taken.
int random_block(const std::uint32_t** draws, int wanted);
// Takes the first `count` draws that the last random_block offered.
void random_take(int count);
