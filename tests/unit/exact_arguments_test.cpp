/*
 * Feeds command lines to parse_exact_arguments and checks the status, the values and the exact
 * Portuguese messages that come back. The tests are tables of word lists that go through the parse
 * helper, which puts the program name in front as a real argv has it. Two tables hold accepted
 * lines and two hold refused ones, split between sizes, plans and flags on one side and targets,
 * weights and constraints on the other. The last test compares the reals of the command line with
 * read_table_number, so a change to either reader alone shows up here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/table_number.h"
#include "driver/run_parameters.h"
#include "programs/exato/arguments.h"

namespace {

ExactArguments parse(const std::vector<std::string>& words) {
  // The first entry is the program name, which the parser has to step over. No null pointer
  // follows the last word, unlike the argv of main, so the parser must stop by the count, also
  // where an option such as --minas comes last with no value.
  std::vector<const char*> argv = {"lavra-exato"};
  for (const auto& word : words) {
    // The pointers borrow the characters of words, which must stay alive and unchanged during the
    // call. The argv vector itself is gone when parse returns, so a result that pointed into it
    // would dangle when the tests read it.
    argv.push_back(word.c_str());
  }
  return parse_exact_arguments(static_cast<int>(argv.size()), argv.data());
}

// A row without --minas or --opcoes expects the defaults, 7 mines and 16 options, and a best_count
// of 0 means that --melhores was not given. The order of the options does not matter, but a plan
// takes the words after it up to the next option, so "--plano 0 3 --minas 2" holds two choices.
TEST(ExactArguments, AcceptedCommandLines) {
  struct Case {
    std::vector<std::string> words;
    ArgumentsStatus status;
    int mines;
    int options;
    int best_count;
    std::vector<std::int32_t> plan;  // empty: no --plano
    bool csv;
  };
  const Case cases[] = {
      {{}, ArgumentsStatus::run, 7, 16, 0, {}, false},
      {{"--minas", "3", "--opcoes", "4"}, ArgumentsStatus::run, 3, 4, 0, {}, false},
      {{"--opcoes", "4", "--minas", "3"}, ArgumentsStatus::run, 3, 4, 0, {}, false},
      {{"--minas", "1", "--opcoes", "1"}, ArgumentsStatus::run, 1, 1, 0, {}, false},
      {{"--melhores", "5", "--csv"}, ArgumentsStatus::run, 7, 16, 5, {}, true},
      {{"--melhores", "1000"}, ArgumentsStatus::run, 7, 16, 1000, {}, false},
      {{"--plano", "15", "8", "11", "9", "12", "7", "0"},
       ArgumentsStatus::run,
       7,
       16,
       0,
       {15, 8, 11, 9, 12, 7, 0},
       false},
      // The size may follow the plan; the plan is checked against it.
      {{"--plano", "0", "3", "--minas", "2", "--opcoes", "4", "--csv"},
       ArgumentsStatus::run,
       2,
       4,
       0,
       {0, 3},
       true},
      {{"--csv", "--plano", "007", "1", "--minas", "2"},
       ArgumentsStatus::run,
       2,
       16,
       0,
       {7, 1},
       true},
      // 16^1000 = 2^4000 plans is below the limit, 1000^410 (about 2^4086) too.
      {{"--minas", "1000", "--opcoes", "16"}, ArgumentsStatus::run, 1000, 16, 0, {}, false},
      {{"--minas", "410", "--opcoes", "1000"}, ArgumentsStatus::run, 410, 1000, 0, {}, false},
      {{"--opcoes", "1000", "--minas", "6"}, ArgumentsStatus::run, 6, 1000, 0, {}, false},
      // --help and --version end the reading where they stand.
      {{"--help"}, ArgumentsStatus::help, 7, 16, 0, {}, false},
      {{"--minas", "3", "--help", "--nada"}, ArgumentsStatus::help, 3, 16, 0, {}, false},
      {{"--version"}, ArgumentsStatus::version, 7, 16, 0, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const ExactArguments arguments = parse(c.words);
    ASSERT_EQ(arguments.status, c.status) << arguments.error;
    EXPECT_EQ(arguments.mines, c.mines);
    EXPECT_EQ(arguments.options, c.options);
    // For --help and --version only the status and the size read so far are compared. In "--minas
    // 3 --help --nada" the 3 is already taken, and the unknown word after --help is never reached,
    // so it causes no error.
    if (c.status != ArgumentsStatus::run) {
      continue;
    }
    EXPECT_EQ(arguments.best_count, c.best_count);
    EXPECT_EQ(arguments.csv, c.csv);
    // An empty plan in the table stands for no --plano at all. That is unambiguous, because
    // --plano with no options after it is refused and a run has at least one mine.
    EXPECT_EQ(arguments.check_plan, !c.plan.empty());
    if (arguments.check_plan) {
      // Only the first arguments.mines entries are compared, one option for each mine. The plan
      // "007 1" with --minas 2 gives {7, 1}, so leading zeros do not change a value.
      EXPECT_EQ(std::vector<std::int32_t>(arguments.plan, arguments.plan + arguments.mines),
                c.plan);
    }
  }
}

TEST(ExactArguments, RefusedCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> words;
    const char* error;
  };
  // One option more than the largest number of mines. The line keeps the default of 7 mines, yet
  // the message expected is the one about more than 1000 options, so that limit is reported ahead
  // of the mismatch with the mines.
  const std::vector<std::string> too_long_plan(1001, "0");
  std::vector<std::string> plan_of_1001 = {"--plano"};
  plan_of_1001.insert(plan_of_1001.end(), too_long_plan.begin(), too_long_plan.end());
  // An option that needs a value takes the next word whatever it is, so "--minas --opcoes 3" is
  // refused for --minas. The size limit compares mines * log2(options) with 4096: 412 mines of
  // 1000 options come to about 4106 and 1000 mines of 18 to about 4170. In a plan, "-1" is read as
  // a choice and refused by its range, while a word such as --plano ends the list. Messages number
  // mines from 1 and options from 0.
  const Case cases[] = {
      {{"--minas"}, "--minas pede um inteiro de 1 a 1000"},
      {{"--minas", "0"}, "--minas pede um inteiro de 1 a 1000"},
      {{"--minas", "1001"}, "--minas pede um inteiro de 1 a 1000"},
      {{"--minas", "-3"}, "--minas pede um inteiro de 1 a 1000"},
      {{"--minas", "+3"}, "--minas pede um inteiro de 1 a 1000"},
      {{"--minas", " 3"}, "--minas pede um inteiro de 1 a 1000"},
      {{"--minas", "3x"}, "--minas pede um inteiro de 1 a 1000"},
      {{"--minas", ""}, "--minas pede um inteiro de 1 a 1000"},
      {{"--minas", "99999999999999999999999"}, "--minas pede um inteiro de 1 a 1000"},
      {{"--minas", "--opcoes", "3"}, "--minas pede um inteiro de 1 a 1000"},
      {{"--opcoes", "1001"}, "--opcoes pede um inteiro de 1 a 1000"},
      {{"--opcoes", "2.5"}, "--opcoes pede um inteiro de 1 a 1000"},
      {{"--melhores", "0"}, "--melhores pede um inteiro de 1 a 1000"},
      {{"--melhores"}, "--melhores pede um inteiro de 1 a 1000"},
      {{"--minas", "3", "--minas", "3"}, "a opcao --minas foi dada mais de uma vez"},
      {{"--opcoes", "3", "--opcoes", "4"}, "a opcao --opcoes foi dada mais de uma vez"},
      {{"--melhores", "3", "--melhores", "4"}, "a opcao --melhores foi dada mais de uma vez"},
      {{"--csv", "--csv"}, "a opcao --csv foi dada mais de uma vez"},
      {{"--plano", "0", "--plano", "0"}, "a opcao --plano foi dada mais de uma vez"},
      {{"--nada"}, "argumento desconhecido: \"--nada\""},
      {{"producao.txt"}, "argumento desconhecido: \"producao.txt\""},
      {{"-h"}, "argumento desconhecido: \"-h\" (quis dizer --help?)"},
      {{"--grafic", "f.svg"}, "argumento desconhecido: \"--grafic\" (quis dizer --grafico?)"},
      {{"--exceso", "7"}, "argumento desconhecido: \"--exceso\" (quis dizer --excesso?)"},
      {{"--plan", "1"}, "argumento desconhecido: \"--plan\" (quis dizer --plano?)"},
      {{"--META", "80"}, "argumento desconhecido: \"--META\" (quis dizer --meta?)"},
      {{"--metsa", "80"}, "argumento desconhecido: \"--metsa\""},  // --meta and --metas alike
      {{"90"}, "argumento desconhecido: \"90\""},
      {{"--m\xc3\xa9ta"}, "argumento desconhecido: \"--m\\xC3\\xA9ta\""},
      {{"--minas", "412", "--opcoes", "1000"},
       "1000 opcoes elevado a 412 minas passa de 2^4096 planos"},
      {{"--minas", "1000", "--opcoes", "18"},
       "18 opcoes elevado a 1000 minas passa de 2^4096 planos"},
      {{"--plano"}, "--plano pede uma opcao para cada uma das 7 minas; vieram 0"},
      {{"--plano", "1", "2"}, "--plano pede uma opcao para cada uma das 7 minas; vieram 2"},
      {{"--minas", "2", "--plano", "1", "2", "3"},
       "--plano pede uma opcao para cada uma das 2 minas; vieram 3"},
      {plan_of_1001, "--plano recebeu mais de 1000 opcoes"},
      {{"--plano", "16", "0", "0", "0", "0", "0", "0"},
       "--plano: a opcao da mina 1, \"16\", nao e um inteiro de 0 a 15"},
      {{"--plano", "0", "0", "0", "0", "0", "0", "-1"},
       "--plano: a opcao da mina 7, \"-1\", nao e um inteiro de 0 a 15"},
      {{"--minas", "2", "--opcoes", "3", "--plano", "2", "3"},
       "--plano: a opcao da mina 2, \"3\", nao e um inteiro de 0 a 2"},
      {{"--minas", "2", "--plano", "1.0", "3"},
       "--plano: a opcao da mina 1, \"1.0\", nao e um inteiro de 0 a 15"},
      {{"--minas", "2", "--plano", "a", "3"},
       "--plano: a opcao da mina 1, \"a\", nao e um inteiro de 0 a 15"},
      {{"--minas", "1", "--melhores", "2", "--plano", "0"},
       "--melhores e --plano nao podem ser usados juntos"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const ExactArguments arguments = parse(c.words);
    EXPECT_EQ(arguments.status, ArgumentsStatus::usage_error);
    // Compares the characters, since comparing two C strings with EXPECT_EQ would compare their
    // addresses.
    EXPECT_STREQ(arguments.error, c.error);
  }
}

// Without options the target is 90, the shortfall weight 3 and the excess weight 15, and giving
// one leaves the others at these values. The floats are compared exactly, so a value that was
// rounded differently on its way to float would fail.
TEST(ExactArguments, TargetWeightsAndConstraintsAsGiven) {
  struct Case {
    std::vector<std::string> words;
    float target;
    float shortfall;
    float excess;
    std::vector<PlanConstraint> constraints;  // mines from 0
  };
  const ConstraintKind fix = ConstraintKind::fix;
  const ConstraintKind exclude = ConstraintKind::exclude;
  // MINA counts from 1 on the command line and from 0 in the result, while OPCAO is 0-based in
  // both: "3=7" becomes {fix, 2, 7}. Constraints stay in the order given, and a repeated exclusion
  // is kept twice, not merged.
  const Case cases[] = {
      {{}, 90.0f, 3.0f, 15.0f, {}},
      {{"--meta", "85"}, 85.0f, 3.0f, 15.0f, {}},
      {{"--meta", "-2.5e1", "--falta", "0", "--excesso", ".5"}, -25.0f, 0.0f, 0.5f, {}},
      // Read as the table reader reads a number: rounded once to float.
      {{"--falta", "0.1", "--excesso", "1E1"}, 90.0f, 0.1f, 10.0f, {}},
      {{"--meta", "87.", "--excesso", "0e0"}, 87.0f, 3.0f, 0.0f, {}},
      {{"--fixar", "3=7", "--excluir", "5=0", "--excluir", "5=15"},
       90.0f,
       3.0f,
       15.0f,
       {{fix, 2, 7}, {exclude, 4, 0}, {exclude, 4, 15}}},
      // The same option excluded twice, or a fixed mine's other options excluded, is no
      // contradiction.
      {{"--excluir", "1=2", "--excluir", "1=2", "--fixar", "1=3", "--excluir", "1=4"},
       90.0f,
       3.0f,
       15.0f,
       {{exclude, 0, 2}, {exclude, 0, 2}, {fix, 0, 3}, {exclude, 0, 4}}},
      {{"--minas", "2", "--opcoes", "3", "--plano", "2", "1", "--fixar", "2=1"},
       90.0f,
       3.0f,
       15.0f,
       {{fix, 1, 1}}},
      // MINA and OPCAO are counts like every other of the command line: leading zeros read past.
      {{"--fixar", "0000000003=007"}, 90.0f, 3.0f, 15.0f, {{fix, 2, 7}}},
  };
  // A negative time limit stands for no --limite-tempo. It cannot be mistaken for a given one,
  // because the option refuses "-1", and a limit of 0 remains a value of its own.
  EXPECT_LT(parse({}).time_limit, 0.0f);
  EXPECT_EQ(parse({"--limite-tempo", "2.5"}).time_limit, 2.5f);
  EXPECT_EQ(parse({"--limite-tempo", "0"}).time_limit, 0.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const ExactArguments arguments = parse(c.words);
    ASSERT_EQ(arguments.status, ArgumentsStatus::run) << arguments.error;
    EXPECT_EQ(arguments.target, c.target);
    EXPECT_EQ(arguments.shortfall_weight, c.shortfall);
    EXPECT_EQ(arguments.excess_weight, c.excess);
    // The counts must agree before the loop, which indexes the expected constraints by the
    // parser's count and could otherwise read past their end.
    ASSERT_EQ(arguments.constraint_count, static_cast<int>(c.constraints.size()));
    for (int j = 0; j < arguments.constraint_count; ++j) {
      EXPECT_EQ(arguments.constraints[j].kind, c.constraints[static_cast<std::size_t>(j)].kind);
      EXPECT_EQ(arguments.constraints[j].mine, c.constraints[static_cast<std::size_t>(j)].mine);
      EXPECT_EQ(arguments.constraints[j].option, c.constraints[static_cast<std::size_t>(j)].option);
    }
  }
}

// Each expected text is the option's own request, then the word received, then a hint if a decimal
// comma is the likely slip. An option with no word after it gets the request alone, so "--meta"
// and "--meta" with an empty word differ in their messages.
TEST(ExactArguments, RefusedTargetsWeightsAndContradictoryConstraints) {
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  const std::string target = "--meta pede um numero real, como 90 ou 87.5";
  const std::string shortfall = "--falta pede um numero real de 0 em diante, como 3 ou 2.5";
  const std::string excess = "--excesso pede um numero real de 0 em diante, como 15 ou 7.5";
  const std::string seconds =
      "--limite-tempo pede um numero de segundos de 0 em diante, como 10 ou 0.5";
  // The hint repeats the word with its comma turned into a point, as "90,5" gives 90.5. It appears
  // only for a single comma that leaves a number: "9,5,1" and "9,5.1" get none, and neither does
  // ",5", which has no digit before the comma.
  const std::string comma = " (use ponto, nao virgula, como separador decimal: ";
  // Quoted words show a space as its byte code, so " 90" appears as \x20 followed by 90, and 41
  // nines are cut to 40 with three dots. A weight refuses even "-0", although it equals zero.
  // Fixing a mine twice is an error even with the same option, unlike a repeated exclusion. A
  // fixed and excluded option is reported with --fixar first, though the line gives --excluir
  // first.
  const Case cases[] = {
      {{"--meta"}, target},
      {{"--meta", ""}, target + "; veio \"\""},
      {{"--meta", "abc"}, target + "; veio \"abc\""},
      {{"--meta", "9O"}, target + "; veio \"9O\""},
      {{"--meta", "90,5"}, target + "; veio \"90,5\"" + comma + "90.5 e nao 90,5)"},
      {{"--meta", "-1,25e1"}, target + "; veio \"-1,25e1\"" + comma + "-1.25e1 e nao -1,25e1)"},
      {{"--meta", "9,5,1"}, target + "; veio \"9,5,1\""},  // no decimal comma: a list
      {{"--meta", "9,5.1"}, target + "; veio \"9,5.1\""},
      {{"--meta", ",5"}, target + "; veio \",5\""},
      {{"--meta", " 90"}, target + "; veio \"\\x2090\""},
      {{"--meta", "."}, target + "; veio \".\""},
      {{"--meta", "1e"}, target + "; veio \"1e\""},
      {{"--meta", "nan"}, target + "; veio \"nan\""},
      {{"--meta", "inf"}, target + "; veio \"inf\""},
      {{"--meta", "0x10"}, target + "; veio \"0x10\""},
      {{"--meta", "1e39"}, target + "; veio \"1e39\""},  // past the largest float
      {{"--meta", "1e31"}, target + "; veio \"1e31\""},  // past the tables' limit
      {{"--meta", std::string(41, '9')},
       target + "; veio \"" + std::string(40, '9') + "...\""},  // cut, and no hint
      {{"--falta", "2,5"}, shortfall + "; veio \"2,5\"" + comma + "2.5 e nao 2,5)"},
      {{"--excesso", "7,5"}, excess + "; veio \"7,5\"" + comma + "7.5 e nao 7,5)"},
      {{"--limite-tempo", "0,5"}, seconds + "; veio \"0,5\"" + comma + "0.5 e nao 0,5)"},
      {{"--falta", "-1"}, shortfall + "; veio \"-1\""},
      {{"--falta", "-0"}, shortfall + "; veio \"-0\""},
      {{"--excesso", "--meta"}, excess + "; veio \"--meta\""},
      {{"--meta", "1", "--meta", "1"}, "a opcao --meta foi dada mais de uma vez"},
      {{"--excesso", "1", "--excesso", "2"}, "a opcao --excesso foi dada mais de uma vez"},
      {{"--limite-tempo", "-1"}, seconds + "; veio \"-1\""},
      {{"--limite-tempo", "10s"}, seconds + "; veio \"10s\""},
      {{"--fixar"}, "--fixar pede MINA=OPCAO, como 3=7"},
      {{"--fixar", "3"}, "--fixar pede MINA=OPCAO, como 3=7"},
      {{"--fixar", "3=7=1"}, "--fixar pede MINA=OPCAO, como 3=7"},
      {{"--fixar", "=7"}, "--fixar pede MINA=OPCAO, como 3=7"},
      {{"--excluir", "5=-1"}, "--excluir pede MINA=OPCAO, como 5=0"},
      {{"--excluir", "5= 1"}, "--excluir pede MINA=OPCAO, como 5=0"},
      {{"--excluir", "+5=1"}, "--excluir pede MINA=OPCAO, como 5=0"},
      {{"--fixar", "3=1000000000"}, "--fixar pede MINA=OPCAO, como 3=7"},
      {{"--fixar", "0=1"}, "--fixar 0=1: a mina 0 nao existe (as minas vao de 1 a 7)"},
      {{"--fixar", "8=1"}, "--fixar 8=1: a mina 8 nao existe (as minas vao de 1 a 7)"},
      {{"--excluir", "2=16"}, "--excluir 2=16: a opcao 16 nao existe (as opcoes vao de 0 a 15)"},
      // Checked against the size given after them.
      {{"--fixar", "3=1", "--minas", "2"},
       "--fixar 3=1: a mina 3 nao existe (as minas vao de 1 a 2)"},
      {{"--fixar", "3=7", "--fixar", "3=2"}, "a mina 3 foi fixada duas vezes (--fixar 3=7 e 3=2)"},
      {{"--fixar", "3=7", "--fixar", "3=7"}, "a mina 3 foi fixada duas vezes (--fixar 3=7 e 3=7)"},
      {{"--excluir", "3=7", "--fixar", "3=7"}, "--fixar 3=7 e --excluir 3=7 se contradizem"},
      {{"--minas", "2", "--opcoes", "2", "--excluir", "2=0", "--excluir", "2=1"},
       "todas as opcoes da mina 2 foram excluidas"},
      {{"--minas", "2", "--opcoes", "3", "--plano", "2", "1", "--fixar", "2=0"},
       "--plano: a opcao 1 da mina 2 nao e permitida por --fixar ou --excluir"},
      {{"--minas", "2", "--opcoes", "3", "--excluir", "1=2", "--plano", "2", "1"},
       "--plano: a opcao 2 da mina 1 nao e permitida por --fixar ou --excluir"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const ExactArguments arguments = parse(c.words);
    EXPECT_EQ(arguments.status, ArgumentsStatus::usage_error);
    EXPECT_EQ(std::string(arguments.error), c.error);
  }
}

// Every real of the command line, each field of --metas A:B:S too, is a word the tables'
// number rule takes, with its value as the table reader reads it: each word is decided alike
// everywhere.
TEST(ExactArguments, EveryRealIsReadByTheTablesRule) {
  // Both long words have the value 1 and differ by one zero, so only the length decides: "1." and
  // 254 zeros fill the 256 bytes allowed and are taken, while one zero more is refused.
  const std::string too_long = "1." + std::string(TABLE_WORD_CAPACITY - 1, '0');  // 257 bytes
  const std::string longest = "1." + std::string(TABLE_WORD_CAPACITY - 2, '0');
  const std::vector<std::string> words = {
      "+90",  "9e1", ".5",  "5.",  "1e39", "nan", "0x10", "90,5", "0090",  "1E1",   "5.0e0", "inf",
      "1e31", "",    " 90", "90 ", "1e",   ".",   "-",    "e5",   "9e+1x", longest, too_long};
  const std::string reals[] = {"--meta", "--falta", "--excesso", "--limite-tempo"};
  for (const std::string& word : words) {
    SCOPED_TRACE("\"" + word + "\"");
    // Stays 0 if the word is not a number, and is compared below only when taken is true.
    float table_value = 0.0f;
    const bool taken = read_table_number(word.c_str(), static_cast<int>(word.size()),
                                         &table_value) == TableNumber::number;
    // Only these are numbers; each lies in 0.5 ... 90, so that every place below can hold it.
    EXPECT_EQ(taken, word == "+90" || word == "9e1" || word == ".5" || word == "5." ||
                         word == "0090" || word == "1E1" || word == "5.0e0" || word == longest);
    for (const std::string& name : reals) {
      SCOPED_TRACE(name);
      const ExactArguments arguments = parse({name, word});
      // Checks both directions: a word the table reader takes must be accepted here, and one it
      // refuses must be refused. The test stops at a mismatch, because the value or message read
      // next would then belong to the wrong outcome.
      ASSERT_EQ(arguments.status == ArgumentsStatus::run, taken) << arguments.error;
      if (taken) {
        const float read = name == "--meta"      ? arguments.target
                           : name == "--falta"   ? arguments.shortfall_weight
                           : name == "--excesso" ? arguments.excess_weight
                                                 : arguments.time_limit;
        EXPECT_EQ(read, table_value);
      } else {
        // Finding the text at position 0 means that the message starts with it. Only this start is
        // compared, since the rest depends on the word and may carry the decimal comma hint.
        EXPECT_EQ(std::string(arguments.error).rfind(name + " pede ", 0), 0u) << arguments.error;
      }
    }
    // The other two fields keep the range valid: 90 gives 90:100:1, 0:90:1 and 0:100:90, each
    // rising with a positive step. A step longer than the range is accepted too, as 0:.5:1 shows.
    // The longest word makes an argument of more than 256 bytes, so the length limit applies to
    // each field, not to the whole argument.
    const std::string fields[] = {word + ":100:1", "0:" + word + ":1", "0:100:" + word};
    for (int field = 0; field < 3; ++field) {
      SCOPED_TRACE(fields[field]);
      const ExactArguments arguments = parse({"--metas", fields[field]});
      ASSERT_EQ(arguments.status == ArgumentsStatus::run, taken) << arguments.error;
      if (taken) {
        const double read = field == 0   ? arguments.targets_first
                            : field == 1 ? arguments.targets_last
                                         : arguments.targets_step;
        // Here strtod is a fair reference, because words it would read but the table rule refuses,
        // such as nan, inf and 0x10, do not reach this branch.
        EXPECT_EQ(read, std::strtod(word.c_str(), nullptr));
      } else {
        EXPECT_EQ(std::string(arguments.error).rfind("--metas pede INICIO:FIM:PASSO", 0), 0u)
            << arguments.error;
      }
    }
  }
  // The tables' limit holds at 1e30 on both sides, in each place.
  EXPECT_EQ(parse({"--meta", "-1e30"}).target, -1e30f);
  EXPECT_EQ(parse({"--excesso", "1e30"}).excess_weight, 1e30f);
  // From -1e30 to 1e30 in steps of 1e27 makes 2001 targets. The end is compared with the double
  // 1e30, which differs from 1e30f, so a field that had been rounded to float would fail.
  EXPECT_EQ(parse({"--metas", "-1e30:1e30:1e27"}).targets_last, 1e30);
  // This range has 1001 targets, fewer than the 2001 accepted just above, so it is refused for its
  // start at -1e31 and not for its length.
  EXPECT_EQ(parse({"--metas", "-1e31:0:1e28"}).status, ArgumentsStatus::usage_error);
}

}  // namespace
