/*
 * Puts an n by m table of allowed options into words, one clause per restricted mine; a null table
 * or one allowing everything gives an empty text.
 */
#include "reports/constraint_words.h"

#include <cstddef>

std::string constraint_words(const unsigned char* allowed, int n, int m, bool accents) {
  if (allowed == nullptr) {
    return {};
  }
  const char* option = accents ? "op\u00e7\u00e3o" : "opcao";
  const char* options = accents ? "op\u00e7\u00f5es" : "opcoes";
  std::string words;
  for (int i = 0; i < n; ++i) {
    const unsigned char* row = allowed + static_cast<std::size_t>(i) * m;
    int count = 0;
    int only = 0;
    for (int j = 0; j < m; ++j) {
      if (row[j] != 0) {
        ++count;
        // Names the sole allowed option only if count ends at 1.
        only = j;
      }
    }
    if (count == m) {
      continue;
    }
    // Mines are numbered from 1, options from 0.
    words += (words.empty() ? "mina " : "; mina ") + std::to_string(i + 1);
    if (count == 1) {
      words += std::string(" fixada na ") + option + " " + std::to_string(only);
      continue;
    }
    // With m = 4, flags 1 0 1 0 give "sem as opcoes 1, 3".
    words += m - count == 1 ? std::string(" sem a ") + option : std::string(" sem as ") + options;
    const char* comma = " ";
    for (int j = 0; j < m; ++j) {
      if (row[j] == 0) {
        words += comma + std::to_string(j);
        comma = ", ";
      }
    }
  }
  return words;
}
