#pragma once

#include <ctime>

// Seconds between two processor-clock readings: the difference is first brought to a whole
// count of milliseconds, then divided by 1000.0 in double. Multiplying by 0.001 instead would
// differ in the last place for some counts (175 ms among them) and could change the printed
// second decimal.
double elapsed_seconds(std::clock_t start, std::clock_t end);
