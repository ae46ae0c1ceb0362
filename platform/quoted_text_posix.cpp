/*
 * Judges from the locale variables whether UTF-8 can be shown, and writes text as unchanged bytes.
 */
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/quoted_text.h"

namespace {

bool names_utf8(const char* locale) {
  for (const char* c = locale; *c != '\0'; ++c) {
    char lower[5] = {};
    // Lowercases up to five bytes from this position, so "pt_BR.UTF-8" matches at its tail; the
    // zeros left in `lower` end a shorter tail.
    for (int k = 0; k < 5 && c[k] != '\0'; ++k) {
      lower[k] = static_cast<char>(c[k] >= 'A' && c[k] <= 'Z' ? c[k] - 'A' + 'a' : c[k]);
    }
    if (std::strncmp(lower, "utf-8", 5) == 0 || std::strncmp(lower, "utf8", 4) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool shows_utf8_letters(std::FILE*) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      // The first variable with a value decides, even when a later one names UTF-8.
      return names_utf8(value);
    }
  }
  return false;
}

void write_console_text(std::FILE* stream, const char* text, int length, bool) {
  std::fwrite(text, 1, static_cast<std::size_t>(length), stream);
}
