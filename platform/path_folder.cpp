/*
 * Keeps the prefix that ends at the last separator: "a/b.csv" with "/" gives end 2 and "a/".
 */
#include "platform/path_folder.h"

#include <cstring>

std::string path_folder(const char* path, const char* separators) {
  std::size_t end = 0;
  for (std::size_t k = 0; path[k] != '\0'; ++k) {
    if (std::strchr(separators, path[k]) != nullptr) {
      end = k + 1;
    }
  }
  return std::string(path, end);
}
