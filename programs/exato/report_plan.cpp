/*
 * Turns the text of a report into a plan the run can check, and ends the process with a message
 * when that cannot be done. Loading reads the whole text into memory, parses it line by line into
 * the caller's plan array and translates any refusal into a sentence on standard error. The fo is
 * kept as text rather than as a number, so that the later check compares it with the recomputed
 * value exactly as printed. That check needs a report whose status is `read`, the only kind
 * load_report_plan returns.
 */
#include "programs/exato/report_plan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/input_file.h"

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A run of digits at `at` (before `end`) as a number, or -1 when there is none; stops with a
// value above `largest` at largest + 1, so that a long number cannot overflow.
long long read_number(const char*& at, const char* end, long long largest) {
  if (at == end || !is_digit(*at)) {
    return -1;
  }
  long long value = 0;
  while (at != end && is_digit(*at)) {
    // With largest = 8, "123" goes to 1, then 12 is cut to 9, then 93 is cut to 9 again. The
    // digits are still consumed, so `at` ends after the whole number.
    value = value * 10 + (*at - '0');
    if (value > largest) {
      value = largest + 1;
    }
    ++at;
  }
  return value;
}

// Only spaces (lavra ends its lines with one) and a CR may follow a value on its line.
bool rest_is_blank(const char* at, const char* end) {
  for (; at != end; ++at) {
    if (*at != ' ' && *at != '\r' && *at != '\t') {
      return false;
    }
  }
  return true;
}

bool starts_with(const char* at, const char* end, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  // The length is compared first so that memcmp stays inside a line shorter than the prefix; the
  // text need not end in a NUL.
  return static_cast<std::size_t>(end - at) >= length && std::memcmp(at, prefix, length) == 0;
}

}  // namespace

// Stops at the first bad line in text order and looks for absent mines only after the last line. A
// refusal can leave plan partly filled, so its entries are a whole plan only when every mine was
// seen.
ReportPlan read_report_plan(const char* text, std::size_t length, int n, int m,
                            std::int32_t* plan) {
  ReportPlan report{};
  if (length > REPORT_TEXT_LIMIT) {
    report.status = ReportPlanStatus::too_long;
    return report;
  }
  // Kept apart from plan because an entry not yet written there cannot be told from a real option.
  std::vector<bool> seen(static_cast<std::size_t>(n), false);
  bool any_mine = false;
  bool has_fo = false;
  const char* const text_end = text + length;
  for (const char* line = text; line < text_end;) {
    const char* end = static_cast<const char*>(std::memchr(line, '\n', text_end - line));
    if (end == nullptr) {
      end = text_end;
    }
    const char* at = line;
    if (starts_with(at, end, "Mina ")) {
      at += 5;
      const long long mine = read_number(at, end, n);
      if (mine >= 0 && at != end && *at == '=') {
        ++at;
        // With m = 5 the options are 0 to 4: a 5 is read as it is, a 42 is cut to 6, and both fail
        // the range check below.
        const long long option = read_number(at, end, m);
        // Ranges are judged only once the whole line has the right form. "Mina 3=2x" is passed
        // over like any other text, and if no other line gives mine 3 the result is mine_missing.
        if (option >= 0 && rest_is_blank(at, end)) {
          any_mine = true;
          // Zero gets this far because read_number returns -1 only when there are no digits, so
          // "Mina 0=1" is refused here and never indexes seen[-1].
          if (mine < 1 || mine > n) {
            report.status = ReportPlanStatus::mine_out_of_range;
            report.mine = static_cast<int>(mine);
            return report;
          }
          if (option > m - 1) {
            report.status = ReportPlanStatus::option_out_of_range;
            report.mine = static_cast<int>(mine);
            report.option = static_cast<int>(option);
            return report;
          }
          if (seen[static_cast<std::size_t>(mine - 1)]) {
            report.status = ReportPlanStatus::mine_repeated;
            report.mine = static_cast<int>(mine);
            return report;
          }
          seen[static_cast<std::size_t>(mine - 1)] = true;
          plan[mine - 1] = static_cast<std::int32_t>(option);
        }
      }
    } else if (starts_with(at, end, "fo =")) {
      at += 4;
      const char* value_end = at;
      while (value_end != end && *value_end != ' ' && *value_end != '\r' && *value_end != '\t') {
        ++value_end;
      }
      // The strict comparison keeps one byte of report.fo for the NUL. For "fo =123.500000 " ten
      // characters are copied and the NUL is the eleventh. An empty or longer value is passed over
      // as if the line were not there.
      if (value_end != at && rest_is_blank(value_end, end) && value_end - at < REPORT_FO_CAPACITY) {
        if (has_fo) {
          report.status = ReportPlanStatus::fo_repeated;
          return report;
        }
        has_fo = true;
        std::memcpy(report.fo, at, static_cast<std::size_t>(value_end - at));
        report.fo[value_end - at] = '\0';
      }
    }
    line = end + 1;
  }
  if (!any_mine) {
    report.status = ReportPlanStatus::no_mine_lines;
    return report;
  }
  // The lowest absent mine is the one reported. It takes precedence over an absent fo line, which
  // is told only when the plan is whole.
  for (int i = 0; i < n; ++i) {
    if (!seen[static_cast<std::size_t>(i)]) {
      report.status = ReportPlanStatus::mine_missing;
      report.mine = i + 1;
      return report;
    }
  }
  report.status = has_fo ? ReportPlanStatus::read : ReportPlanStatus::no_fo;
  return report;
}

long long read_report_text(std::FILE* stream, char* text) {
  // The one byte past the limit is what lets read_report_plan tell a text of exactly 1048576
  // bytes, which it accepts, from a longer one, which it refuses as too_long.
  const std::size_t read = std::fread(text, 1, REPORT_TEXT_LIMIT + 1, stream);
  if (std::ferror(stream) != 0) {
    return -1;
  }
  return static_cast<long long>(read);
}

// Compares text, not numbers: values that differ only past the sixth decimal match, while "100.5"
// does not match "100.500000". The largest float prints 39 digits before the point, so the buffer
// has room to spare.
bool report_fo_matches(const ReportPlan& report, float value) {
  char printed[REPORT_FO_CAPACITY + 64];
  std::snprintf(printed, sizeof printed, "%f", static_cast<double>(value));
  return std::strcmp(printed, report.fo) == 0;
}

namespace {

const char* report_name(const char* path) {
  return std::strcmp(path, "-") == 0 ? "da entrada padrao" : path;
}

// load_report_plan ends with this call and has no return after it, so it must not come back.
[[noreturn]] void refuse_report(const char* path, const char* what) {
  std::fprintf(stderr, "lavra-exato: o relatorio %s %s.\n", report_name(path), what);
  std::exit(1);
}

}  // namespace

ReportPlan load_report_plan(const char* path, int n, int m, std::int32_t* plan) {
  const bool from_input = std::strcmp(path, "-") == 0;
  InputRefusal refusal = InputRefusal::none;
  std::FILE* stream = from_input ? stdin : open_input_file(path, "rb", &refusal);
  if (stream == nullptr) {
    if (refusal == InputRefusal::missing) {
      std::fprintf(stderr, "lavra-exato: o arquivo %s nao pode ser aberto.\n", path);
    } else {
      std::fprintf(stderr, "lavra-exato: o arquivo %s nao pode ser aberto: %s.\n", path,
                   input_refusal_text(refusal));
    }
    std::exit(1);
  }
  // Over a megabyte, so it is kept on the heap rather than on the stack.
  std::vector<char> text(REPORT_TEXT_LIMIT + 1);
  const long long length = read_report_text(stream, text.data());
  // Closed before the length is judged, so that a read error does not skip it; standard input is
  // not ours to close.
  if (!from_input) {
    std::fclose(stream);
  }
  if (length < 0) {
    refuse_report(path, "nao pode ser lido (erro de leitura)");
  }
  const ReportPlan report =
      read_report_plan(text.data(), static_cast<std::size_t>(length), n, m, plan);
  char what[200];
  // There is no default: each status other than `read` must fill `what`, which is uninitialised
  // until then, so a new status needs its case here.
  switch (report.status) {
    case ReportPlanStatus::read:
      return report;
    case ReportPlanStatus::too_long:
      std::snprintf(what, sizeof what, "passa de %zu bytes: nao e um relatorio do lavra",
                    REPORT_TEXT_LIMIT);
      break;
    case ReportPlanStatus::no_mine_lines:
      std::snprintf(what, sizeof what, "nao tem linhas \"Mina k=j\" com o plano");
      break;
    case ReportPlanStatus::mine_out_of_range:
      std::snprintf(what, sizeof what, "fala da mina %d, mas as tabelas tem %d minas", report.mine,
                    n);
      break;
    case ReportPlanStatus::option_out_of_range:
      std::snprintf(what, sizeof what,
                    "da a opcao %d a mina %d, mas cada mina tem as opcoes de 0 a %d", report.option,
                    report.mine, m - 1);
      break;
    case ReportPlanStatus::mine_repeated:
      std::snprintf(what, sizeof what, "tem mais de uma linha da mina %d", report.mine);
      break;
    case ReportPlanStatus::mine_missing:
      std::snprintf(what, sizeof what, "nao tem a linha da mina %d (as tabelas tem %d minas)",
                    report.mine, n);
      break;
    case ReportPlanStatus::no_fo:
      std::snprintf(what, sizeof what, "nao tem a linha \"fo =\"");
      break;
    case ReportPlanStatus::fo_repeated:
      std::snprintf(what, sizeof what, "tem mais de uma linha \"fo =\"");
      break;
  }
  refuse_report(path, what);
}

// `path` only names the report in the message; `value` must already be the fo of the plan that
// load_report_plan filled in.
void check_report_fo(const ReportPlan& report, const char* path, float value) {
  if (!report_fo_matches(report, value)) {
    std::fprintf(stderr,
                 "lavra-exato: o relatorio %s diz fo =%s, mas nestas tabelas o seu plano tem "
                 "fo =%f: o relatorio nao e destas tabelas.\n",
                 report_name(path), report.fo, static_cast<double>(value));
    std::exit(1);
  }
}
