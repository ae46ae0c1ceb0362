// The options of lavra-semente, and lavra's indifference to any argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/report_time.h"
#include "tests/support/table_folders.h"

namespace {

// Runs the built programs with different argument lists and compares their exit status, standard
// output and standard error. The seeded program runs in an empty directory, so its arguments alone
// decide the outcome, and the usage line below is both the start of its help and the whole of a
// refusal. Lavra runs on the example tables instead, and the seed it prints is handed to the
// seeded program, whose report must match.
const std::string USAGE = "Uso: lavra-semente SEMENTE (um inteiro de -2147483648 a 2147483647)\n";

TEST(CommandLine, TheSeededRunAnswersHelpAndVersionWithoutReadingTables) {
  // No tables here: a run that went on to read them would fail with status 1.
  const std::string empty = make_temporary_directory();

  const ProgramResult version = run_program(LAVRA_AT_SEED_EXECUTABLE, {"--version"}, empty);
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.output, "lavra-semente " LAVRA_VERSION "\n");
  EXPECT_EQ(version.errors, "");

  const ProgramResult help = run_program(LAVRA_AT_SEED_EXECUTABLE, {"--help"}, empty);
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.output.substr(0, USAGE.size()), USAGE);
  EXPECT_NE(help.output.find("producao.txt e vpl.txt"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
  EXPECT_EQ(help.errors, "");
}

TEST(CommandLine, TheSeededRunRefusesOptionsItDoesNotKnowOrMoreThanOne) {
  const std::string empty = make_temporary_directory();
  // A valid seed beside an option is refused too, and options must be spelt in full and in lower
  // case.
  const std::vector<std::vector<std::string>> refused = {
      {"--help", "1"}, {"1", "--version"}, {"--versao"}, {"-h"}, {"--HELP"}};
  for (const auto& arguments : refused) {
    SCOPED_TRACE(arguments[0]);
    const ProgramResult run = run_program(LAVRA_AT_SEED_EXECUTABLE, arguments, empty);
    EXPECT_EQ(run.exit_status, 1);
    // Status 1 is also what a missing table gives, so it is the usage line, as the whole output,
    // that shows the arguments were refused.
    EXPECT_EQ(run.output, USAGE);
  }
}

// Given arguments, lavra runs as without them: the report of its seed, as lavra-semente prints it,
// status 0; standard error notes what it ignored and where such options are taken.
TEST(CommandLine, LavraTakesNoOptionsAndRunsAsUsual) {
  const std::string directory = example_directory();
  const std::vector<std::vector<std::string>> given = {
      {"--meta", "80"}, {"--help"}, {"--version"}, {"5"}};
  for (const auto& arguments : given) {
    SCOPED_TRACE(arguments[0]);
    const ProgramResult run = run_program(LAVRA_EXECUTABLE, arguments, directory);
    EXPECT_EQ(run.exit_status, 0);
    const auto lines = split_lines(run.output);
    ASSERT_EQ(lines.size(), 15u) << run.output;
    EXPECT_EQ(lines[4], "OPCAO SELECIONADA EM CADA MINA");
    // The line reads like "Semente = 5 \t Tempo de execucao = ..."; with the prefix cut off, the
    // text up to the next space is the seed.
    const std::string seed = lines[12].substr(std::string("Semente = ").size());
    const ProgramResult seeded =
        run_program(LAVRA_AT_SEED_EXECUTABLE, {seed.substr(0, seed.find(' '))}, directory);
    EXPECT_EQ(without_time(run.output), without_time(seeded.output));
    std::string quoted;
    for (const std::string& argument : arguments) {
      quoted += " \"" + argument + "\"";
    }
    const auto notes = split_lines(run.errors);
    ASSERT_EQ(notes.size(), 2u) << run.errors;
    // rfind from position 0 can match only there, so this tests how the note starts. For --meta 80
    // the quoted part is "--meta" "80", each word after a space.
    EXPECT_EQ(notes[0].rfind("lavra: o lavra nao recebe argumentos e ignorou" + quoted +
                                 ": planeja sempre 7 minas de 16 opcoes para a meta de 90,",
                             0),
              0u)
        << notes[0];
    EXPECT_NE(notes[1].find("lavra-exato recebe opcoes como --meta"), std::string::npos);
  }
  // Without arguments, nothing on standard error.
  const ProgramResult plain = run_program(LAVRA_EXECUTABLE, {}, directory);
  EXPECT_EQ(plain.exit_status, 0);
  EXPECT_EQ(plain.errors, "");
}

}  // namespace
