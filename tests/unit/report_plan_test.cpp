/*
 * Feeds whole report texts to read_report_plan and checks the status, the mine it names and, for a
 * good report, the plan. Most texts are one valid report with a single part changed, so that a
 * failing case points at the rule it broke. The last test keeps the fo as the text that was
 * printed and checks which float values match it.
 */
#include "programs/exato/report_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string LAVRA_REPORT =
    "fo inicial =-75.559998 \n"
    "\n"
    "Temperatura inicial =67.275017 \n"
    "\n"
    "OPCAO SELECIONADA EM CADA MINA\n"
    "Mina 1=15 \n"
    "Mina 2=8 \n"
    "Mina 3=11 \n"
    "Mina 4=9 \n"
    "Mina 5=12 \n"
    "Mina 6=7 \n"
    "Mina 7=11 \n"
    "Semente = 1766400000 \t Tempo de execucao =     0.13 \n"
    "\n"
    "fo =107.619995 \n";

std::string with_crlf(const std::string& text) {
  std::string result;
  for (const char c : text) {
    if (c == '\n') {
      result += '\r';
    }
    result += c;
  }
  return result;
}

// Changes the first occurrence only, in a copy. The text must contain `from`: otherwise find gives
// npos and replace throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(ReportPlan, ReadsThePlanAndFoOfALavraReport) {
  struct Case {
    const char* name;
    std::string text;
    int n;
    // Options run from 0 to m - 1: "Mina 1=15" is read when m is 16 and is out of range when m is
    // 15.
    int m;
    ReportPlanStatus status;
    // The mine the status is about, numbered from 1 as in the report. It is 0 where no mine is to
    // blame, and also where the report itself names mine 0, so the status has to be read first.
    int mine;
    std::vector<std::int32_t> plan;  // for read
  };
  const std::vector<std::int32_t> plan = {15, 8, 11, 9, 12, 7, 11};
  const Case cases[] = {
      {"lavra's report", LAVRA_REPORT, 7, 16, ReportPlanStatus::read, 0, plan},
      {"with CR-LF line ends", with_crlf(LAVRA_REPORT), 7, 16, ReportPlanStatus::read, 0, plan},
      {"without the last line break", LAVRA_REPORT.substr(0, LAVRA_REPORT.size() - 1), 7, 16,
       ReportPlanStatus::read, 0, plan},
      {"mines in another order",
       "Mina 2=1 \nfo =3.000000 \nMina 1=0 \n",
       2,
       3,
       ReportPlanStatus::read,
       0,
       {0, 1}},
      {"a mine beyond the table", LAVRA_REPORT, 6, 16, ReportPlanStatus::mine_out_of_range, 7, {}},
      {"mine 0",
       "Mina 0=1 \nMina 1=1 \nfo =1.000000 \n",
       1,
       3,
       ReportPlanStatus::mine_out_of_range,
       0,
       {}},
      {"an option beyond the table",
       LAVRA_REPORT,
       7,
       15,
       ReportPlanStatus::option_out_of_range,
       1,
       {}},
      {"a long option number",
       replaced(LAVRA_REPORT, "Mina 4=9 ", "Mina 4=99999999999999999999 "),
       7,
       16,
       ReportPlanStatus::option_out_of_range,
       4,
       {}},
      {"a mine twice",
       replaced(LAVRA_REPORT, "Mina 4=9 ", "Mina 3=9 "),
       7,
       16,
       ReportPlanStatus::mine_repeated,
       3,
       {}},
      {"a mine missing",
       replaced(LAVRA_REPORT, "Mina 7=11 \n", ""),
       7,
       16,
       ReportPlanStatus::mine_missing,
       7,
       {}},
      {"no fo line",
       replaced(LAVRA_REPORT, "fo =107.619995 \n", ""),
       7,
       16,
       ReportPlanStatus::no_fo,
       0,
       {}},
      {"two fo lines",
       LAVRA_REPORT + "fo =1.000000 \n",
       7,
       16,
       ReportPlanStatus::fo_repeated,
       0,
       {}},
      {"a table error instead of a report",
       "O Arquivo producao.txt nao pode ser aberto.\n",
       7,
       16,
       ReportPlanStatus::no_mine_lines,
       0,
       {}},
      {"nothing", "", 7, 16, ReportPlanStatus::no_mine_lines, 0, {}},
      // lavra-exato's lines of each mine's figures and its "fo otimo" are not lavra's lines.
      {"lavra-exato's figures and optimum",
       "Mina 1: opcao 2, producao 1.000000, VPL 2.000000 \nMina 1=2 \nfo otimo =2.000000 \n",
       1,
       3,
       ReportPlanStatus::no_fo,
       0,
       {}},
      {"words after the option",
       replaced(LAVRA_REPORT, "Mina 4=9 ", "Mina 4=9 x"),
       7,
       16,
       ReportPlanStatus::mine_missing,
       4,
       {}},
      {"more text than a report",
       std::string(REPORT_TEXT_LIMIT + 1, ' '),
       7,
       16,
       ReportPlanStatus::too_long,
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One place for each mine, filled with -1, which is no option: a mine that the reader left
    // unwritten would show up in the comparison with the plan.
    std::vector<std::int32_t> read(static_cast<std::size_t>(c.n), -1);
    const ReportPlan report = read_report_plan(c.text.data(), c.text.size(), c.n, c.m, read.data());
    EXPECT_EQ(report.status, c.status);
    EXPECT_EQ(report.mine, c.mine);
    // After any other status the contents of the array are left unchecked, so callers can't count
    // on them.
    if (c.status == ReportPlanStatus::read) {
      EXPECT_EQ(read, c.plan);
    }
  }
}

TEST(ReportPlan, TheFoMatchesOnlyTheValuePrintedTheSame) {
  std::vector<std::int32_t> plan(7);
  const ReportPlan report =
      read_report_plan(LAVRA_REPORT.data(), LAVRA_REPORT.size(), 7, 16, plan.data());
  ASSERT_EQ(report.status, ReportPlanStatus::read);
  EXPECT_STREQ(report.fo, "107.619995");
  const float value = 107.619995f;
  EXPECT_TRUE(report_fo_matches(report, value));
  // Floats near 107.62 lie 2^-17 apart, about 0.0000076, so even the next one up prints
  // differently: 107.620003 against 107.619995.
  EXPECT_FALSE(report_fo_matches(report, std::nextafter(value, 200.0f)));
  EXPECT_FALSE(report_fo_matches(report, -value));
}

}  // namespace
