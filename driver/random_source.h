#pragma once

#include <cstdint>

// The one random source of the process: a std::mt19937, so that a seed gives the same numbers
// with every compiler and library. Each draw is one step of the engine (0 ... 2^32 - 1).
void seed_random(std::int32_t seed);

// 0 without drawing when n is 0; otherwise the next draw modulo n.
int random_index(int n);

// a without drawing when a equals b; otherwise a + (r mod 10000) * 0.0001 * (b - a) for the next
// draw r, formed in double and rounded once, so it moves in steps of a ten-thousandth of the
// range and never reaches b.
float random_real(float a, float b);

// Sets entry i, for i = 0 ... n - 1 in order, to random_index(m).
void random_selection(std::int32_t* selection, int n, int m);
