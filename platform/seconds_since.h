#pragma once

#include <chrono>

// The seconds from `started` to now on the steady clock: the reports' last line and the exact
// search's progress line print them.
double seconds_since(std::chrono::steady_clock::time_point started);
