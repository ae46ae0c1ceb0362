#pragma once

#include <cstdint>

// One line per mine: "Mina k=j " with mines counted from 1 and options from 0, as both programs
// print a plan.
void print_selection(const std::int32_t* selection, int n);
