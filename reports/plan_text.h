#pragma once

#include <cstdint>
#include <string>

// A plan's options, mine 1 first, with `separator` between them: a space on the console and in
// the pages, a comma in CSV (which csv_printf then writes as the style's separator).
std::string plan_text(const std::int32_t* plan, int n, char separator);
