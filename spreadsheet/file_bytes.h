#pragma once

#include <cstddef>
#include <string>

// Reads the file at `path` into `bytes`, stopping once more than `limit` bytes are held, so that
// a file past the limit is seen to be without reading it whole. The file is opened only when it
// is a regular file: a FIFO with no writer must not hang the program. On failure returns false
// with one message in Portuguese naming the file.
bool read_file_bytes(const char* path, std::size_t limit, std::string* bytes, std::string* error);
