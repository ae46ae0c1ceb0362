#pragma once

#include <cstdint>
#include <vector>

// One way of completing the last r mines of a table: its total production and NPV, summed in
// double from mine n - 1 down to mine n - r, and its rank, the number whose digits in base m
// are its options (mine n - 1 the lowest digit).
struct Completion {
  double production;
  double npv;
  std::int64_t rank;
};

// The completions of mines n - r ... n - 1 that take allowed options only (`allowed`: n x m,
// 1 where allowed), by increasing rank.
std::vector<Completion> allowed_completions(const float* const* production, const float* const* npv,
                                            const unsigned char* allowed, int n, int m, int r);
