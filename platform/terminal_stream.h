#pragma once

#include <cstdio>

// Whether `stream` is a terminal a person reads or types at (a console window on Windows), not a
// file, a pipe or a device such as the null device, which Windows counts as a character device
// too.
bool is_terminal(std::FILE* stream);
