#pragma once

#include <string>

#include "exact/plan_count.h"

// A count of plans in decimal digits, whatever its size: the form of the CSV, which keeps every
// digit.
std::string plan_count_text(const PlanCount& count);

// Counts of more digits than this are shown to a person in a short form.
inline constexpr std::size_t READABLE_PLAN_COUNT_DIGITS = 15;

// A count of plans as a person reads it in a report: its digits up to READABLE_PLAN_COUNT_DIGITS
// of them; past that, its first two digits and its power of ten, the others cut off so that the
// form is never above the count (a lower bound stays one), as "cerca de 1.7e+361", and before it,
// when the count is exactly a power of `options`, that power, as "16^300 (cerca de 1.7e+361)".
std::string readable_plan_count_text(const PlanCount& count, int options);
