// Reports recorded on the example tables and on a small integer table full of ties, for seeds
// chosen because a one-token change of the search alters them: the probe's threshold, the
// annealing's record of its best, the acceptance test. Every build must print them again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/report_time.h"
#include "tests/support/table_folders.h"
#include "tests/support/table_text.h"

namespace {

// Production (j * 7 + i * 5) mod 20 and NPV (j * 11 + i * 7) mod 9 for mine i and option j:
// whole numbers, so that many selections tie exactly.
std::string tie_table(int production_or_npv) {
  std::vector<std::string> words;
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 16; ++j) {
      const int value = production_or_npv == 0 ? (j * 7 + i * 5) % 20 : (j * 11 + i * 7) % 9;
      words.push_back(std::to_string(value));
    }
  }
  return laid_out(words, 16, " ", "\n");
}

std::string report(const char* start, const char* temperature, const std::vector<int>& plan,
                   int seed, const char* final_value) {
  std::string text = std::string("fo inicial =") + start +
                     " \n\nTemperatura inicial =" + temperature +
                     " \n\nOPCAO SELECIONADA EM CADA MINA\n";
  for (std::size_t i = 0; i < plan.size(); ++i) {
    text += "Mina " + std::to_string(i + 1) + "=" + std::to_string(plan[i]) + " \n";
  }
  return text + "Semente = " + std::to_string(seed) +
         " \t Tempo de execucao = ? \n\nfo =" + final_value + " \n";
}

TEST(RecordedReports, MoreSeedsOnTheExampleAndOnATableOfTies) {
  const std::string example = example_directory();
  const std::string ties = directory_with(tie_table(0), tie_table(1));
  struct Case {
    const std::string& folder;
    int seed;
    std::string report;
  };
  const Case cases[] = {
      // A probe that settles for 474 of 500 accepted swaps stops one growth step early.
      {example, 5, report("-11.169998", "61.159103", {8, 9, 15, 8, 12, 8, 12}, 5, "107.829994")},
      {example, 12,
       report("-59.670002", "108.347099", {10, 7, 14, 8, 12, 7, 14}, 12, "108.419998")},
      {example, 13,
       report("-136.070007", "21.435888", {10, 8, 15, 8, 10, 5, 15}, 13, "104.519981")},
      // Among ties the annealing keeps the first best it met.
      {ties, 1, report("-65.000000", "37.974983", {13, 14, 1, 11, 8, 4, 1}, 1, "50.000000")},
      {ties, 8, report("14.000000", "45.949734", {13, 13, 6, 14, 8, 0, 1}, 8, "50.000000")},
      // A draw of r = 0 against an exponential that underflows refuses the move.
      {ties, 241, report("-116.000000", "10.000000", {4, 5, 1, 6, 8, 4, 4}, 241, "46.000000")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((&c.folder == &example ? "example, seed " : "ties, seed ") +
                 std::to_string(c.seed));
    const ProgramResult run =
        run_program(LAVRA_AT_SEED_EXECUTABLE, {std::to_string(c.seed)}, c.folder);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(without_time(run.output), c.report);
  }
}

}  // namespace
