#pragma once

#include <cstdint>
#include <ctime>

// Whole milliseconds in `ticks` processor-clock ticks at `ticks_per_second`, rounded toward
// zero. Formed without ticks * 1000, which wraps where clock_t is 32 bits (after 2.147 s of
// processor time at a million ticks a second).
std::int64_t whole_milliseconds(std::int64_t ticks, std::int64_t ticks_per_second);

// Seconds between two processor-clock readings: the difference is first brought to a whole
// count of milliseconds, then divided by 1000.0 in double. Multiplying by 0.001 instead would
// differ in the last place for some counts (175 ms among them) and could change the printed
// second decimal.
double elapsed_seconds(std::clock_t start, std::clock_t end);
