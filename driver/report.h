#pragma once

#include <cstdint>

// The final report: the option of each mine (mines from 1, options from 0), the seed with the
// elapsed seconds, and the final objective.
void print_report(const std::int32_t* selection, int n, std::int32_t seed, double elapsed,
                  float final_value);
