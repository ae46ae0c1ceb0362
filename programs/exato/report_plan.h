#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// A plan taken from the text of a lavra report: its "Mina k=j" lines (mine k counted from 1,
// option j from 0) and its "fo =" line, so that a run can be checked without copying it.
enum class ReportPlanStatus {
  read,
  too_long,       // more text than any report holds
  no_mine_lines,  // no "Mina k=j" line at all (an error message, say, or another file)
  mine_out_of_range,
  option_out_of_range,
  mine_repeated,
  mine_missing,
  no_fo,  // no "fo =" line
  fo_repeated,
};

inline constexpr int REPORT_FO_CAPACITY = 64;

struct ReportPlan {
  ReportPlanStatus status;
  int mine;                     // the mine (from 1) of a mine error
  int option;                   // the option of option_out_of_range
  char fo[REPORT_FO_CAPACITY];  // the report's fo as printed, without spaces around it
};

// The longest text taken for a report; lavra's is a few hundred bytes.
inline constexpr std::size_t REPORT_TEXT_LIMIT = 1 << 20;

// Reads a plan of n mines with options 0 ... m - 1 from `length` bytes of report text into
// plan (n entries). Lines may end in LF or CR-LF; other lines are passed over.
ReportPlan read_report_plan(const char* text, std::size_t length, int n, int m, std::int32_t* plan);

// The text of a report from a stream, at most REPORT_TEXT_LIMIT + 1 bytes of it into `text`
// (capacity at least that); returns how many bytes were read, or -1 on a read error.
long long read_report_text(std::FILE* stream, char* text);

// Whether the report's fo is the one `objective` gives for its plan, as "%f" prints both.
bool report_fo_matches(const ReportPlan& report, float value);

// Reads the plan of a lavra report from standard input (path "-") or from the file at path into
// plan and returns the report; a report that cannot be read or holds no whole plan gets its
// message on standard error and ends the process with status 1.
ReportPlan load_report_plan(const char* path, int n, int m, std::int32_t* plan);

// Ends the process with status 1, saying so on standard error, when the report's fo is not
// `value`, the fo of its plan in these tables: the report is not of these tables.
void check_report_fo(const ReportPlan& report, const char* path, float value);
