#pragma once

// The partial productions that may still end in a window of total productions. A partial plan
// of mines 0 ... i whose float production is p ends, whatever options follow, at a total
// between the sums of p and each later mine's smallest (largest) allowed production, added in
// float from mine i + 1 on: float addition never decreases when a term grows, so no plan ends
// outside them. Both sums grow with p too, so the p whose totals can meet [low, high] are the
// floats from lowest[i] to highest[i], found by bisection over the floats.
//
// lowest and highest get n entries (mine i: the bounds on the production of mines 0 ... i);
// allowed as for build_frontier (nullptr: every option). A window no plan meets leaves
// lowest[i] > highest[i] for some mine.
void production_window(const float* const* production, int n, int m, const unsigned char* allowed,
                       float low, float high, float* lowest, float* highest);

// The float total of p and the productions of mines first ... n - 1 in `terms`, added one at a
// time from the first, as the plans' totals are.
float total_from(float p, const float* terms, int first, int n);
