#pragma once

#include <cstdint>
#include <ctime>

// The whole run after its first two steps: `start` is the processor clock read first and `seed`
// the calendar time read next. Seeds the random source, loads "producao.txt" and "vpl.txt" from
// the working directory, searches, prints the report, waits for one character on standard input
// and returns the exit status: 0, or 1 when the report could not be written. Failures end the
// process with status 1.
int run_lavra(std::clock_t start, std::int32_t seed);
