#pragma once

#include <string>

// The characters that end a folder in a path on this system: "/" on POSIX; on Windows "\\", "/"
// and a drive's colon, as in "C:planilha.csv".
extern const char* const SYSTEM_PATH_SEPARATORS;

// The folder part of `path`, up to and including its last character of `separators`; "" for a
// bare file name, which lies in the working folder.
std::string path_folder(const char* path, const char* separators);
