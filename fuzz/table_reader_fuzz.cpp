// libFuzzer target for the table reader. Every input is taken as a whole table file; the reader
// must either fill all 112 cells with exactly what an independent plain parse of the first 112
// words gives, or report the first word that parse rejects, with the right position and quote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/table_reader.h"

namespace {

constexpr int ROWS = 7;
constexpr int COLS = 16;

bool is_space(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The words of the file, the UTF-8 byte-order mark taken off its very start.
std::vector<std::string> plain_words(const std::uint8_t* data, std::size_t size) {
  std::size_t k = 0;
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
    k = 3;
  }
  std::vector<std::string> words;
  while (k < size && words.size() < ROWS * COLS) {
    while (k < size && is_space(data[k])) {
      ++k;
    }
    const std::size_t start = k;
    while (k < size && !is_space(data[k])) {
      ++k;
    }
    if (k > start) {
      words.emplace_back(reinterpret_cast<const char*>(data + start), k - start);
    }
  }
  return words;
}

// A plain decimal is what strtof reads in full, using none but these characters (which leaves
// out the hexadecimal, infinity and NaN forms strtof also knows).
bool is_plain_decimal(const std::string& word) {
  if (word.empty() || word.size() > TABLE_WORD_CAPACITY ||
      word.find_first_not_of("0123456789+-.eE") != std::string::npos) {
    return false;
  }
  char* end = nullptr;
  std::strtof(word.c_str(), &end);
  return end == word.c_str() + word.size();
}

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "table reader property broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // fmemopen needs a buffer of at least one byte; an empty file is an empty temporary file.
  std::vector<char> buffer(data, data + size);
  std::FILE* file = size > 0 ? fmemopen(buffer.data(), size, "r") : std::tmpfile();
  check(file != nullptr, "the test could not open its input");
  std::vector<float> cells(ROWS * COLS, 0.0f);
  std::vector<float*> rows;
  for (int i = 0; i < ROWS; ++i) {
    rows.push_back(cells.data() + i * COLS);
  }
  const TableReadResult result = read_table(file, ROWS, COLS, rows.data());
  std::fclose(file);

  const std::vector<std::string> words = plain_words(data, size);
  int expected_position = 0;
  TableReadStatus expected_status = TableReadStatus::complete;
  for (int k = 0; k < ROWS * COLS && expected_position == 0; ++k) {
    if (k >= static_cast<int>(words.size())) {
      expected_position = k + 1;
      expected_status = TableReadStatus::file_ended;
    } else if (!is_plain_decimal(words[k])) {
      expected_position = k + 1;
      expected_status = TableReadStatus::not_a_number;
    } else {
      const float value = std::strtof(words[k].c_str(), nullptr);
      if (!(value >= -TABLE_NUMBER_LIMIT && value <= TABLE_NUMBER_LIMIT)) {
        expected_position = k + 1;
        expected_status = TableReadStatus::out_of_range;
      }
    }
  }
  check(result.status == expected_status, "wrong outcome");
  // Every cell before the failing number, or every cell of a complete table, holds the number
  // read, bit for bit.
  const int filled = expected_position == 0 ? ROWS * COLS : expected_position - 1;
  for (int k = 0; k < filled; ++k) {
    const float value = std::strtof(words[k].c_str(), nullptr);
    check(std::memcmp(&cells[k], &value, sizeof value) == 0, "a cell differs from the plain parse");
  }
  if (expected_status == TableReadStatus::complete) {
    return 0;
  }
  check(result.position == expected_position, "wrong position");
  if (expected_status != TableReadStatus::file_ended) {
    const std::string& word = words[static_cast<std::size_t>(expected_position - 1)];
    const std::size_t kept = word.size() < TABLE_QUOTE_LENGTH ? word.size() : TABLE_QUOTE_LENGTH;
    check(result.quote_length == static_cast<int>(kept) &&
              std::memcmp(result.quote, word.data(), kept) == 0,
          "wrong quote");
    check(result.quote_cut == (word.size() > TABLE_QUOTE_LENGTH), "wrong cut mark");
  }
  return 0;
}
