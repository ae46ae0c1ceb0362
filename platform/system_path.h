#pragma once

// Windows only: a path as the programs get it (in the ANSI code page, as fopen takes it) in the
// UTF-16 that the system's wide procedures take, into the caller's array and not the heap: a
// table is opened between allocations whose order the memory tests count.

// The longest path that the wide procedures take, with its NUL.
inline constexpr int SYSTEM_PATH_CAPACITY = 32768;

// False, with `wide` empty, when the path does not convert or does not fit.
bool system_path(const char* path, wchar_t (&wide)[SYSTEM_PATH_CAPACITY]);
