#pragma once

#include <chrono>

// The seconds from `started` to now on the steady clock, which the reports' last line prints.
double seconds_since(std::chrono::steady_clock::time_point started);
