#include "data/table_layout.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "data/table_number.h"

namespace {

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

// Whether the word is the whole number `expected`, written as a spreadsheet writes a count: "3",
// "3.0".
bool is_whole_number(const char* word, int length, long expected) {
  if (!is_table_number(word, length)) {
    return false;
  }
  char text[TABLE_WORD_CAPACITY + 1];
  std::memcpy(text, word, static_cast<std::size_t>(length));
  text[length] = '\0';
  return std::strtod(text, nullptr) == static_cast<double>(expected);
}

// Whether the word holds a letter of ASCII, as a name does and a number of the table need not:
// the bytes of a file that is not text are no header.
bool has_letter(const char* word, int length) {
  for (int k = 0; k < length; ++k) {
    if ((word[k] >= 'A' && word[k] <= 'Z') || (word[k] >= 'a' && word[k] <= 'z')) {
      return true;
    }
  }
  return false;
}

// Digits alone, with an optional sign: the first group of a number written with spaces between
// its thousands.
bool is_leading_group(const char* word, int length) {
  const int sign = length > 0 && (word[0] == '-' || word[0] == '+') ? 1 : 0;
  if (length - sign < 1 || length - sign > 3) {
    return false;
  }
  for (int k = sign; k < length; ++k) {
    if (!is_digit(word[k])) {
      return false;
    }
  }
  return true;
}

// Three digits, then perhaps a fraction: a group that follows a thousands space ("000.5").
bool is_following_group(const char* word, int length) {
  if (length < 3 || !is_digit(word[0]) || !is_digit(word[1]) || !is_digit(word[2])) {
    return false;
  }
  if (length == 3) {
    return true;
  }
  if (word[3] != '.') {
    return false;
  }
  for (int k = 4; k < length; ++k) {
    if (!is_digit(word[k])) {
      return false;
    }
  }
  return true;
}

}  // namespace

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
  // What the words of the current line looked like, for the guesses at what went wrong.
  int line_words = 0;
  bool line_counts_up = true;  // the line's words so far are 0, 1, 2, ... or 1, 2, 3, ...
  long line_count_start = 0;
  bool first_counts_mine = false;  // the line's first word is the number of its line
  bool previous_leading_group = false;
  bool line_has_name = false;      // a word of the table with letters that is not a number
  bool names_after_first = false;  // a word of the table not a number past its first line
  bool first_line_named = false;
  int first_table_line = 0;
  char previous_word[TABLE_QUOTE_LENGTH];
  int previous_length = 0;
  layout.mine_numbers = true;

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
      if (line_words == 0) {
        line_count_start = is_whole_number(word, word_length, 1) ? 1 : 0;
        first_counts_mine = is_whole_number(word, word_length, judge.table_lines + 1);
      }
      line_counts_up =
          line_counts_up && is_whole_number(word, word_length, line_count_start + line_words);
      ++line_words;
      if (previous_leading_group && is_following_group(word, word_length) &&
          layout.thousands_line == 0) {
        layout.thousands_line = line;
        const int kept = previous_length + 1 + word_length < TABLE_QUOTE_LENGTH
                             ? word_length
                             : TABLE_QUOTE_LENGTH - previous_length - 1;
        std::memcpy(layout.thousands_text, previous_word,
                    static_cast<std::size_t>(previous_length));
        layout.thousands_text[previous_length] = ' ';
        std::memcpy(layout.thousands_text + previous_length + 1, word,
                    static_cast<std::size_t>(kept));
        layout.thousands_length = previous_length + 1 + kept;
      }
      previous_leading_group = is_leading_group(word, word_length);
      if (previous_leading_group) {
        previous_length = word_length;
        std::memcpy(previous_word, word, static_cast<std::size_t>(word_length));
      }
      if (table_numbers < needed) {
        if (!is_table_number(word, word_length)) {
          line_has_name = line_has_name || has_letter(word, word_length);
          names_after_first = names_after_first || judge.table_lines > 0;
        }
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
        if (judge.table_lines == 0) {
          layout.header_row = line_counts_up && line_words == cols;
          first_line_named = line_has_name;
          first_table_line = line;
        }
        layout.mine_numbers = layout.mine_numbers && first_counts_mine;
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
      line_has_name = false;
      line_words = 0;
      line_counts_up = true;
      previous_leading_group = false;
      ++line;
    }
    if (at_end || limit_reached) {
      break;
    }
    ++bytes;
    c = std::getc(file);
  }

  layout.numbers_read = table_numbers;
  layout.table_line_count = judge.table_lines;
  if (first_line_named && !names_after_first && judge.table_lines > 1) {
    layout.text_header_line = first_table_line;
  }
  if (!layout.examined) {
    if (limit_reached || judge.table_lines == 0) {
      return TableLayout{};
    }
    // The file ended inside the table: its last line is judged like the others.
    layout.table_short = true;
    if (judge.table_lines > 1) {
      judge_pending(&judge);
    } else {
      layout.first_line = judge.pending_line;
      layout.numbers_per_line = judge.pending_numbers;
    }
    return layout;
  }
  layout.extra_cut = limit_reached;
  return layout;
}
