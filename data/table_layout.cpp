#include "data/table_layout.h"

#include <climits>
#include <cstring>

#include "data/table_reader.h"

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// White space that does not end a line; '\r' of a CR-LF is among it.
bool is_blank(int c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// Judges the table's lines one at a time. The lines that hold the table's numbers are taken in
// order; each line's count is known when the next such line begins or the table ends.
struct LineJudge {
  TableLayout* layout;
  int table_lines;   // lines holding table numbers so far
  int pending_line;  // the last such line, not yet judged against the ones before it
  int pending_numbers;
};

void judge_pending(LineJudge* judge) {
  TableLayout* layout = judge->layout;
  if (judge->table_lines == 1) {
    layout->first_line = judge->pending_line;
    layout->numbers_per_line = judge->pending_numbers;
  } else if (judge->pending_numbers != layout->numbers_per_line &&
             layout->lines == TableLines::regular) {
    layout->lines = TableLines::uneven;
    layout->odd_line = judge->pending_line;
    layout->odd_line_numbers = judge->pending_numbers;
  }
}

// Whether k numbers a line lay the table out by rows: a row over whole lines, or whole rows on
// a line.
bool fits_rows(int k, int cols) {
  return cols % k == 0 || k % cols == 0;
}

// The table's last line, with the numbers after the table on it unless a note follows them: a
// line of 17 numbers is a line of 17 even where the table ends inside it.
void judge_last_line(LineJudge* judge, int numbers_on_line, int cols) {
  TableLayout* layout = judge->layout;
  if (judge->table_lines == 1) {
    // The whole table on one line; what follows it on that line counts as extra, not as layout.
    layout->first_line = judge->pending_line;
    layout->numbers_per_line = judge->pending_numbers;
    return;
  }
  if (layout->lines != TableLines::regular) {
    return;
  }
  const int k = layout->numbers_per_line;
  if (numbers_on_line == k) {
    if (!fits_rows(k, cols)) {
      layout->lines = TableLines::wrong_width;
    }
  } else if (!(numbers_on_line < k && k % cols == 0 && judge->pending_numbers % cols == 0)) {
    // Only whole rows a line may end with a shorter line, holding the rest of the rows.
    layout->lines = TableLines::uneven;
    layout->odd_line = judge->pending_line;
    layout->odd_line_numbers = numbers_on_line;
  }
}

}  // namespace

bool is_table_number(const char* text, int length) {
  if (length <= 0 || length > TABLE_WORD_CAPACITY) {
    return false;
  }
  const char* c = text;
  const char* end = text + length;
  if (c < end && (*c == '+' || *c == '-')) {
    ++c;
  }
  int digits = 0;
  while (c < end && is_digit(*c)) {
    ++c;
    ++digits;
  }
  if (c < end && *c == '.') {
    ++c;
    while (c < end && is_digit(*c)) {
      ++c;
      ++digits;
    }
  }
  if (digits == 0) {
    return false;
  }
  if (c < end && (*c == 'e' || *c == 'E')) {
    ++c;
    if (c < end && (*c == '+' || *c == '-')) {
      ++c;
    }
    if (c == end || !is_digit(*c)) {
      return false;
    }
    while (c < end && is_digit(*c)) {
      ++c;
    }
  }
  return c == end;
}

TableLayout inspect_table_layout(std::FILE* file, int rows, int cols, long byte_limit) {
  TableLayout layout{};
  layout.lines = TableLines::regular;
  LineJudge judge{&layout, 0, 0, 0};
  const long long needed = static_cast<long long>(rows) * cols;
  long long table_numbers = 0;
  long bytes = 0;
  int line = 1;
  int line_table_numbers = 0;  // on the current line
  long long line_extra_numbers = 0;
  bool line_has_note = false;
  char word[TABLE_WORD_CAPACITY + 1];
  int word_length = 0;  // bytes of the current word, up to TABLE_WORD_CAPACITY + 1
  bool in_word = false;
  bool limit_reached = false;

  static constexpr unsigned char BYTE_ORDER_MARK[] = {0xEF, 0xBB, 0xBF};
  int c = std::getc(file);
  for (int k = 0; k < 3 && c == BYTE_ORDER_MARK[k]; ++k) {
    ++bytes;
    c = std::getc(file);
    if (k < 2 && c != BYTE_ORDER_MARK[k + 1]) {
      // Not a whole mark: the reader takes these bytes as the start of a word, and so does this.
      in_word = true;
      word_length = k + 1;
      std::memcpy(word, BYTE_ORDER_MARK, static_cast<std::size_t>(k + 1));
      break;
    }
  }

  for (;;) {
    const bool at_end = c == EOF;
    if (!at_end && bytes >= byte_limit) {
      limit_reached = true;
    }
    const bool ends_word = at_end || limit_reached || c == '\n' || is_blank(c);
    if (in_word && ends_word) {
      in_word = false;
      if (table_numbers < needed) {
        ++table_numbers;
        ++line_table_numbers;
      } else if (is_table_number(word, word_length)) {
        ++line_extra_numbers;
      } else {
        line_has_note = true;
      }
    } else if (!ends_word) {
      if (!in_word) {
        in_word = true;
        word_length = 0;
      }
      if (word_length <= TABLE_WORD_CAPACITY) {
        word[word_length++] = static_cast<char>(c);
      }
    }
    const bool ends_line = at_end || limit_reached || c == '\n';
    if (ends_line) {
      if (line_table_numbers > 0) {
        if (judge.table_lines > 0) {
          judge_pending(&judge);
        }
        ++judge.table_lines;
        judge.pending_line = line;
        judge.pending_numbers = line_table_numbers;
        if (table_numbers == needed) {
          const long long on_line = line_table_numbers + (line_has_note ? 0 : line_extra_numbers);
          judge_last_line(&judge, static_cast<int>(on_line < INT_MAX ? on_line : INT_MAX), cols);
          layout.examined = true;
        }
      }
      // A line cut by the limit is not counted: its unread rest may make it a note.
      if (!line_has_note && !limit_reached) {
        layout.extra_numbers += line_extra_numbers;
      }
      line_table_numbers = 0;
      line_extra_numbers = 0;
      line_has_note = false;
      ++line;
    }
    if (at_end || limit_reached) {
      break;
    }
    ++bytes;
    c = std::getc(file);
  }

  if (!layout.examined) {
    return TableLayout{};
  }
  layout.extra_cut = limit_reached;
  return layout;
}
