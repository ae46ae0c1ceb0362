#pragma once

#include <cstdint>
#include <cstdio>

// Entry i is the option chosen for mine i, both counted from 0. The length is not stored: every
// operation is given it.
using Selection = std::int32_t*;

// Ends the process with status 1 when the memory cannot be had, saying so on `messages`
// (standard output when it is null).
Selection alloc_selection(int n, std::FILE* messages = nullptr);
void free_selection(Selection selection);
void copy_selection(Selection destination, const std::int32_t* source, int n);
