#include "data/table_reader.h"

#include <cstring>

#include "data/table_number.h"

namespace {

bool is_space(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

struct Word {
  // One byte more than a number may have: that byte shows the word is too long.
  char text[TABLE_WORD_CAPACITY + 2];
  int length;  // bytes kept in text
  bool at_file_start;
  bool read_error;
  int line;    // where the word begins, or where the file ended when length is 0
  int column;  // in characters: the bytes that continue a UTF-8 letter are not counted
};

// Where the reader stands in the file, for the messages: the line and column of the last byte
// read.
struct Cursor {
  bool at_start;  // true until the first word has been read
  int line;
  int column;
};

int next_byte(std::FILE* file, Cursor* cursor) {
  const int c = std::getc(file);
  if (c == '\n') {
    ++cursor->line;
    cursor->column = 0;
  } else if (c != EOF && (c & 0xC0) != 0x80) {
    ++cursor->column;
  }
  return c;
}

// Reads the next white-space separated word; length 0 means the file has ended. Reading stops
// at the first byte past TABLE_WORD_CAPACITY. A byte-order mark is only taken off a word that
// begins at the first byte of the file, and the mark does not count toward the word's length.
void read_word(std::FILE* file, Cursor* cursor, Word* word) {
  static constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
  for (;;) {
    word->length = 0;
    int c = next_byte(file, cursor);
    bool skipped_space = false;
    while (c != EOF && is_space(c)) {
      skipped_space = true;
      c = next_byte(file, cursor);
    }
    word->line = cursor->line;
    word->column = c == EOF ? cursor->column + 1 : cursor->column;
    const bool may_hold_mark = cursor->at_start && !skipped_space;
    word->at_file_start = may_hold_mark;
    cursor->at_start = false;
    bool mark_taken = false;
    while (c != EOF && !is_space(c)) {
      word->text[word->length++] = static_cast<char>(c);
      if (may_hold_mark && !mark_taken && word->length == 3 &&
          std::memcmp(word->text, BYTE_ORDER_MARK, 3) == 0) {
        word->length = 0;
        mark_taken = true;
        cursor->column = 0;  // an editor shows no column for the mark
        word->column = 1;
      }
      if (word->length > TABLE_WORD_CAPACITY) {
        break;
      }
      c = next_byte(file, cursor);
    }
    word->text[word->length] = '\0';
    word->read_error = c == EOF && std::ferror(file) != 0;
    if (mark_taken && word->length == 0 && !word->read_error) {
      continue;  // the mark stood alone before white space: the first number comes next
    }
    return;
  }
}

TableReadResult failure(TableReadStatus status, int position, const Word& word) {
  TableReadResult result{};
  result.status = status;
  result.position = position;
  result.line = word.line;
  result.column = word.column;
  const int kept = word.length < TABLE_QUOTE_LENGTH ? word.length : TABLE_QUOTE_LENGTH;
  std::memcpy(result.quote, word.text, kept);
  result.quote_length = kept;
  result.quote_cut = word.length > TABLE_QUOTE_LENGTH;
  result.hint = status == TableReadStatus::not_a_number
                    ? word_hint(word.text, word.length, word.at_file_start)
                    : WordHint::none;
  return result;
}

}  // namespace

TableReadResult read_table(std::FILE* file, int rows, int cols, float* const* m) {
  Cursor cursor{true, 1, 0};
  Word word;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      const int position = i * cols + j + 1;
      read_word(file, &cursor, &word);
      if (word.read_error) {
        return failure(TableReadStatus::read_error, position, word);
      }
      if (word.length == 0) {
        return failure(TableReadStatus::file_ended, position, word);
      }
      float value = 0.0f;
      const TableNumber read = read_table_number(word.text, word.length, &value);
      if (read == TableNumber::not_a_number) {
        return failure(TableReadStatus::not_a_number, position, word);
      }
      if (read == TableNumber::out_of_range) {
        return failure(TableReadStatus::out_of_range, position, word);
      }
      m[i][j] = value;
    }
  }
  TableReadResult result{};
  result.status = TableReadStatus::complete;
  return result;
}
