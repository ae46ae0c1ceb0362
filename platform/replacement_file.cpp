/*
 * Names the candidates for a temporary file and clears one away.
 */
#include "platform/replacement_file.h"

#include <cstdio>

std::string replacement_name(const char* path, const char* suffix, unsigned long process,
                             int attempt) {
  char tail[64];
  std::snprintf(tail, sizeof tail, ".%s-%lu-%d", suffix, process, attempt);
  return std::string(path) + tail;
}

void discard_replacement(ReplacementFile* file) {
  // Closed before the removal, since Windows keeps an open file; both fields are emptied, so a
  // second call does nothing.
  if (file->stream != nullptr) {
    std::fclose(file->stream);
    file->stream = nullptr;
  }
  if (!file->temporary.empty()) {
    std::remove(file->temporary.c_str());
    file->temporary.clear();
  }
}
