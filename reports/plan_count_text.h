#pragma once

#include <string>

#include "exact/plan_count.h"

// A count of plans in decimal digits, whatever its size.
std::string plan_count_text(const PlanCount& count);
