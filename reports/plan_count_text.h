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

// The same form for an upper bound: past READABLE_PLAN_COUNT_DIGITS digits, its first two
// rounded up where any digit after them is not 0, so that the form is never below the count (an
// upper bound stays one), as "cerca de 2.6e+17" of 254485175909472174; a power of `options` as
// readable_plan_count_text shows it.
std::string readable_plan_count_upper_text(const PlanCount& count, int options);

// "entre A e B" of a proven range of counts, A in the lower bound's form and B in the upper's.
std::string plan_count_range_text(const PlanCount& least, const PlanCount& most, int options);

// Whether an upper bound on a count of plans (nullptr: none) says more than that they are at most
// all `plans`, and so is worth showing as the top of a range: it is below them, and its short form
// rounded up is not above theirs rounded down, which would read as more than all the plans.
bool bounds_some_plans(const PlanCount* most, const PlanCount& plans);
