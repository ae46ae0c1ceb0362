#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// The white-space separated words of a table's text.
inline std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::size_t k = 0;
  while (k < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t\r\n\v\f", k);
    if (start == std::string::npos) {
      break;
    }
    const std::size_t end = std::min(text.find_first_of(" \t\r\n\v\f", start), text.size());
    words.push_back(text.substr(start, end - start));
    k = end;
  }
  return words;
}

// A table's text laid out from words: `per_line` words to a line, the words of a line joined by
// `separator` and each full line ended by `line_end`. With per_line at least the number of words
// and an empty line_end, the words are simply joined.
inline std::string laid_out(const std::vector<std::string>& words, std::size_t per_line,
                            const std::string& separator, const std::string& line_end) {
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const bool line_ends = (k + 1) % per_line == 0;
    text += words[k] + (line_ends ? line_end : k + 1 < words.size() ? separator : "");
  }
  return text;
}

// A table's words line by line, as they stand in its text.
using Rows = std::vector<std::vector<std::string>>;

inline Rows rows_of(const std::string& text) {
  Rows rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end;
    rows.push_back(words_of(text.substr(start, end - start)));
    start = end + 1;
  }
  return rows;
}
