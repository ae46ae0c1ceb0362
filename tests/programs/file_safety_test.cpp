// Files never lost: inputs that are no regular file are refused without a read that could wait,
// outputs never go over what the run reads, every output is put in place only when complete, and
// lavra-tabelas leaves the old pair or the new one, whatever runs at once or fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/small_exact_table.h"
#include "tests/support/table_folders.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/posix_process.h"
#endif

namespace {

// Two mines of two options, and the same export with other values: two pairs that cannot be
// mixed up.
const std::string FIRST_EXPORT =
    "Mina,Opcao,Producao,VPL\n1,0,40,10\n1,1,45,20\n2,0,45,5\n2,1,50,30\n";
const std::string SECOND_EXPORT =
    "Mina,Opcao,Producao,VPL\n1,0,41,11\n1,1,46,21\n2,0,46,6\n2,1,51,31\n";

std::set<std::string> entries_of(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The pair that one lavra-tabelas run alone writes from `csv`.
[[maybe_unused]] std::pair<std::string, std::string> pair_written_from(const std::string& csv) {
  const std::string directory = make_temporary_directory();
  write_file(directory + "/s.csv", csv);
  const ProgramResult run = run_program(LAVRA_TABELAS_EXECUTABLE, {"s.csv"}, directory);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  return {read_file(directory + "/producao.txt"), read_file(directory + "/vpl.txt")};
}

TEST(FileSafety, AFolderNamedAsATableCannotBeOpened) {
  const std::string directory = make_temporary_directory();
  ASSERT_TRUE(std::filesystem::create_directory(directory + "/producao.txt"));
  write_file(directory + "/vpl.txt", EXAMPLE_NPV);
  for (const char* program : READING_PROGRAMS) {
    SCOPED_TRACE(program);
    const ProgramResult run = run_program(program, {}, directory, {}, 30);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(table_message(program, run), "O Arquivo producao.txt nao pode ser aberto.\n");
    EXPECT_NE(after_table_message(program, run).find("producao.txt, mas ela e uma pasta"),
              std::string::npos)
        << run.errors;
  }
}

// Each entry that is no regular file, under either table's name, for both programs: the line of
// a table that cannot be opened, status 1 at once, and the reason on standard error.
TEST(FileSafety, ATableThatIsNoRegularFileIsRefusedAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "makes FIFOs and symbolic links with mkfifo and symlink";
#else
  struct Case {
    const char* name;
    const char* table;
    const char* reason;
  };
  const Case cases[] = {
      {"a FIFO", "producao.txt", "nao e um arquivo comum"},
      {"a FIFO", "vpl.txt", "nao e um arquivo comum"},
      {"a link to /dev/zero", "producao.txt", "nao e um arquivo comum"},
      {"a dangling link", "vpl.txt", "e um link para um arquivo que nao existe"},
      {"a looping link", "producao.txt", "e um link que leva de volta a si mesmo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " as " + c.table);
    const std::string directory = example_directory();
    const std::string path = directory + "/" + c.table;
    std::filesystem::remove(path);
    if (std::string(c.name) == "a FIFO") {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (std::string(c.name) == "a link to /dev/zero") {
      ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
    } else if (std::string(c.name) == "a dangling link") {
      ASSERT_EQ(symlink("nada.txt", path.c_str()), 0);
    } else {
      ASSERT_EQ(symlink(c.table, path.c_str()), 0);
    }
    for (const char* program : READING_PROGRAMS) {
      SCOPED_TRACE(program);
      const ProgramResult run = run_program(program, {}, directory, {}, 20);
      ASSERT_FALSE(run.timed_out);
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(table_message(program, run),
                std::string("O Arquivo ") + c.table + " nao pode ser aberto.\n");
      const std::string details = after_table_message(program, run);
      EXPECT_NE(details.find(std::string("nela ha uma entrada de nome ") + c.table + ", mas ela " +
                             c.reason),
                std::string::npos)
          << details;
    }
  }
#endif
}

// The other inputs, an export and a report, from a FIFO with no writer.
TEST(FileSafety, AnExportOrAReportThatIsAFifoIsRefusedAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "makes FIFOs with mkfifo";
#else
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  ASSERT_EQ(mkfifo((directory + "/f.csv").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((directory + "/f.txt").c_str(), 0600), 0);
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    std::string errors;
  };
  const Case cases[] = {
      {LAVRA_EXATO_EXECUTABLE,
       {"--planilha", "f.csv"},
       "lavra-exato: o arquivo f.csv nao pode ser aberto: nao e um arquivo comum"},
      {LAVRA_TABELAS_EXECUTABLE,
       {"f.csv"},
       "lavra-tabelas: o arquivo f.csv nao pode ser aberto: nao e um arquivo comum"},
      {LAVRA_EXATO_EXECUTABLE, joined(SMALL, {"--plano-de", "f.txt"}),
       "lavra-exato: o arquivo f.txt nao pode ser aberto: nao e um arquivo comum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ProgramResult run = run_program(c.program, c.arguments, directory, {}, 20);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors.rfind(c.errors, 0), 0u) << run.errors;
  }
#endif
}

TEST(FileSafety, AnEmptyFileNameIsRefusedAsAnArgument) {
  const std::string directory = make_temporary_directory();
  const ProgramResult exact = run_program(LAVRA_EXATO_EXECUTABLE, {"--planilha", ""}, directory);
  EXPECT_EQ(exact.exit_status, 1);
  EXPECT_EQ(exact.errors.rfind("lavra-exato: --planilha pede o nome de um arquivo, e recebeu "
                               "\"\".\nUso:",
                               0),
            0u)
      << exact.errors;
  const ProgramResult second =
      run_program(LAVRA_EXATO_EXECUTABLE, {"--planilha", "a.csv", ""}, directory);
  EXPECT_EQ(second.exit_status, 1);
  EXPECT_EQ(second.errors.rfind("lavra-exato: --planilha pede o nome de um arquivo", 0), 0u)
      << second.errors;
  const ProgramResult tables = run_program(LAVRA_TABELAS_EXECUTABLE, {""}, directory);
  EXPECT_EQ(tables.exit_status, 1);
  EXPECT_EQ(
      tables.errors.rfind("lavra-tabelas: um nome de arquivo vazio (\"\") foi dado.\nUso:", 0), 0u)
      << tables.errors;
  EXPECT_EQ(entries_of(directory), std::set<std::string>{});
}

// An output over a file the run reads is refused before anything is read or written, by the
// file's identity: its own name, another spelling, a hard link, a symbolic link.
TEST(FileSafety, NoOutputIsWrittenOverWhatTheRunReads) {
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  write_file(directory + "/lavra.txt", "Mina 1=1 \nMina 2=0 \nfo =35.000000 \n");
  write_file(directory + "/s.csv", FIRST_EXPORT);
  std::filesystem::create_hard_link(directory + "/vpl.txt", directory + "/vpl-ligado.svg");
#ifndef _WIN32
  ASSERT_EQ(symlink("producao.txt", (directory + "/atalho.html").c_str()), 0);
#endif
  struct Case {
    std::vector<std::string> arguments;
    std::string input;   // the file that must stay as it was
    std::string errors;  // the start of the message
  };
  const std::vector<Case> cases = {
      {joined(SMALL, {"--relatorio", "vpl.txt"}), "vpl.txt",
       "lavra-exato: vpl.txt e o arquivo vpl.txt, que esta execucao le"},
      {joined(SMALL, {"--grafico", "./producao.txt"}), "producao.txt",
       "lavra-exato: ./producao.txt e o arquivo producao.txt, que esta execucao le"},
      {joined(SMALL, {"--grafico", "vpl-ligado.svg"}), "vpl.txt",
       "lavra-exato: vpl-ligado.svg e o arquivo vpl.txt, que esta execucao le"},
      {joined(SMALL, {"--plano-de", "lavra.txt", "--relatorio", "lavra.txt"}), "lavra.txt",
       "lavra-exato: lavra.txt e o arquivo lavra.txt, que esta execucao le"},
      {{"--planilha", "s.csv", "--grafico", "s.csv"},
       "s.csv",
       "lavra-exato: s.csv e o arquivo s.csv, que esta execucao le"},
#ifndef _WIN32
      {joined(SMALL, {"--relatorio", "atalho.html"}), "producao.txt",
       "lavra-exato: atalho.html e o arquivo producao.txt, que esta execucao le"},
#endif
      {joined(SMALL, {"--grafico", "a.svg", "--relatorio", "a.svg"}), "producao.txt",
       "lavra-exato: a.svg e a.svg sao o mesmo arquivo"},
  };
  const std::set<std::string> before = entries_of(directory);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const std::string kept = read_file(directory + "/" + c.input);
    const ProgramResult run = run_exact(c.arguments, directory);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors.rfind(c.errors, 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find("nada foi gravado"), std::string::npos) << run.errors;
    EXPECT_EQ(read_file(directory + "/" + c.input), kept);
    EXPECT_EQ(entries_of(directory), before);
  }
}

// The files written are named on standard error, and nothing but them is left in the folder.
TEST(FileSafety, TheFilesWrittenAreNamedAndNoNewFileIsLeft) {
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  write_file(directory + "/g.svg", "um grafico antigo");
  const ProgramResult run =
      run_exact(joined(SMALL, {"--grafico", "g.svg", "--relatorio", "r.html"}), directory);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "lavra-exato: gravados g.svg e r.html.\n");
  EXPECT_EQ(read_file(directory + "/g.svg").rfind("<?xml", 0), 0u);
  EXPECT_NE(read_file(directory + "/r.html").find("</html>"), std::string::npos);
  EXPECT_EQ(entries_of(directory),
            (std::set<std::string>{"producao.txt", "vpl.txt", "g.svg", "r.html"}));
  const ProgramResult one = run_exact(joined(SMALL, {"--relatorio", "r.html"}), directory);
  EXPECT_EQ(one.errors, "lavra-exato: gravado r.html.\n");
  const ProgramResult none = run_exact(SMALL, directory);
  EXPECT_EQ(none.errors, "");
}

// A run that ends before its outputs are written (here the second cannot be created) leaves the
// first output's old file as it was.
TEST(FileSafety, AnOutputOfARunThatFailedLeavesTheOldFile) {
  const std::string directory = directory_with(SMALL_PRODUCTION, SMALL_NPV);
  write_file(directory + "/g.svg", "um grafico antigo");
  const ProgramResult run = run_exact(
      joined(SMALL, {"--grafico", "g.svg", "--relatorio", directory + "/sem-pasta/r.html"}),
      directory);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, "lavra-exato: o arquivo " + directory +
                            "/sem-pasta/r.html nao pode ser gravado.\nlavra-exato: nenhum arquivo "
                            "foi gravado.\n");
  EXPECT_EQ(read_file(directory + "/g.svg"), "um grafico antigo");
  EXPECT_EQ(entries_of(directory), (std::set<std::string>{"producao.txt", "vpl.txt", "g.svg"}));
}

TEST(FileSafety, AnExportIsNotWrittenOverByItsOwnTables) {
  const std::string directory = make_temporary_directory();
  write_file(directory + "/vpl.txt", FIRST_EXPORT);
  const ProgramResult run =
      run_program(LAVRA_TABELAS_EXECUTABLE, {"--substituir", "vpl.txt"}, directory);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors,
            "lavra-tabelas: vpl.txt e o arquivo vpl.txt, que seria gravado por cima; nada foi "
            "gravado.\n");
  EXPECT_EQ(read_file(directory + "/vpl.txt"), FIRST_EXPORT);
  EXPECT_EQ(entries_of(directory), std::set<std::string>{"vpl.txt"});
}

// When the second rename fails (here vpl.txt is a folder that holds a file), the first is
// undone: the folder keeps the old production table, and the run says nothing was written.
TEST(FileSafety, TheFirstTableIsPutBackWhenTheSecondCannotBeReplaced) {
  const std::string directory = make_temporary_directory();
  write_file(directory + "/s.csv", FIRST_EXPORT);
  write_file(directory + "/producao.txt", "a tabela antiga\n");
  std::filesystem::create_directory(directory + "/vpl.txt");
  write_file(directory + "/vpl.txt/dentro", "x");
  const ProgramResult run =
      run_program(LAVRA_TABELAS_EXECUTABLE, {"--substituir", "s.csv"}, directory);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output.find("conferidos"), std::string::npos) << run.output;
  EXPECT_NE(run.errors.find("nao foi possivel gravar vpl.txt no lugar; producao.txt voltou a ser "
                            "o que era, e nada foi gravado"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(read_file(directory + "/producao.txt"), "a tabela antiga\n");
  EXPECT_EQ(entries_of(directory),
            (std::set<std::string>{"s.csv", "producao.txt", "vpl.txt", "lavra-tabelas.trava"}));
}

// A link planted where an older lavra-tabelas wrote its new files is never followed.
TEST(FileSafety, APlantedLinkIsNotFollowed) {
#ifdef _WIN32
  GTEST_SKIP() << "plants symbolic links with symlink";
#else
  const std::string directory = make_temporary_directory();
  const std::string victim = make_temporary_directory() + "/alheio.txt";
  write_file(victim, "de outro\n");
  write_file(directory + "/s.csv", FIRST_EXPORT);
  for (const char* name : {"/producao.txt.novo", "/vpl.txt.novo"}) {
    ASSERT_EQ(symlink(victim.c_str(), (directory + name).c_str()), 0);
  }
  const ProgramResult run = run_program(LAVRA_TABELAS_EXECUTABLE, {"s.csv"}, directory);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(read_file(victim), "de outro\n");
  EXPECT_EQ(entries_of(directory),
            (std::set<std::string>{"s.csv", "producao.txt", "vpl.txt", "lavra-tabelas.trava",
                                   "producao.txt.novo", "vpl.txt.novo"}));
#endif
}

// Pairs of runs into one folder at once, a fixed number of times: each run either wrote and
// checked a whole pair or refused, and the folder always holds one export's pair, never a mix.
TEST(FileSafety, RunsAtOnceLeaveOnePairWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "starts the runs at once with fork";
#else
  const auto first = pair_written_from(FIRST_EXPORT);
  const auto second = pair_written_from(SECOND_EXPORT);
  ASSERT_NE(first.first, second.first);
  ASSERT_NE(first.second, second.second);
  constexpr int TRIES = 100;
  for (int attempt = 0; attempt < TRIES; ++attempt) {
    SCOPED_TRACE(attempt);
    const std::string directory = make_temporary_directory();
    write_file(directory + "/a.csv", FIRST_EXPORT);
    write_file(directory + "/b.csv", SECOND_EXPORT);
    // Every other try replaces an existing pair; the others race into an empty folder, where
    // one run must refuse.
    const bool replacing = attempt % 2 == 0;
    if (replacing) {
      write_file(directory + "/producao.txt", first.first);
      write_file(directory + "/vpl.txt", second.second);
    }
    const int null_output = open("/dev/null", O_WRONLY);
    ASSERT_GE(null_output, 0);
    pid_t runs[2];
    const char* exports[2] = {"a.csv", "b.csv"};
    for (int k = 0; k < 2; ++k) {
      std::vector<std::string> arguments = {exports[k]};
      if (replacing) {
        arguments.insert(arguments.begin(), "--substituir");
      }
      runs[k] = start_program(LAVRA_TABELAS_EXECUTABLE, arguments, directory, {}, -1, null_output,
                              null_output, {});
    }
    int statuses[2];
    for (int k = 0; k < 2; ++k) {
      int status = 0;
      ASSERT_EQ(waitpid(runs[k], &status, 0), runs[k]);
      ASSERT_TRUE(WIFEXITED(status));
      statuses[k] = WEXITSTATUS(status);
    }
    close(null_output);
    const std::pair<std::string, std::string> found = {read_file(directory + "/producao.txt"),
                                                       read_file(directory + "/vpl.txt")};
    EXPECT_TRUE(found == first || found == second);
    if (replacing) {
      EXPECT_EQ(statuses[0], 0);
      EXPECT_EQ(statuses[1], 0);
    } else {
      EXPECT_EQ(statuses[0] + statuses[1], 1);
      EXPECT_EQ(found, statuses[0] == 0 ? first : second);
    }
    EXPECT_EQ(entries_of(directory), (std::set<std::string>{"a.csv", "b.csv", "producao.txt",
                                                            "vpl.txt", "lavra-tabelas.trava"}));
  }
#endif
}

// A full standard output does not turn written tables into a failure.
TEST(FileSafety, WrittenTablesAreASuccessThoughStandardOutputIsFull) {
#ifdef _WIN32
  GTEST_SKIP() << "needs /dev/full and fork";
#else
  const int full = open("/dev/full", O_WRONLY);
  if (full < 0) {
    GTEST_SKIP() << "no /dev/full here";
  }
  const std::string directory = make_temporary_directory();
  write_file(directory + "/s.csv", FIRST_EXPORT);
  const std::string errors_path = directory + "/../erros-" + std::to_string(getpid());
  const int errors = open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(errors, 0);
  const pid_t run =
      start_program(LAVRA_TABELAS_EXECUTABLE, {"s.csv"}, directory, {}, -1, full, errors, {});
  int status = 0;
  ASSERT_EQ(waitpid(run, &status, 0), run);
  close(full);
  close(errors);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string said = read_file(errors_path);
  std::remove(errors_path.c_str());
  EXPECT_NE(said.find("lavra-tabelas: producao.txt e vpl.txt foram gravados e conferidos; so esta "
                      "mensagem nao chegou a saida padrao.\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(read_file(directory + "/producao.txt"), pair_written_from(FIRST_EXPORT).first);
#endif
}

// On a file system of 16 KiB (a tmpfs in a mount namespace of its own) an output that does not
// fit leaves the old file whole, and no new file behind.
TEST(FileSafety, AFullDiskLeavesTheOldFilesWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "mounts a tmpfs with unshare and mount";
#else
  const std::string directory = make_temporary_directory();
  const std::string disk = directory + "/disco";
  std::filesystem::create_directory(disk);
  const std::string old_chart(3000, 'x');
  write_file(directory + "/grafico-antigo.svg", old_chart);
  write_file(directory + "/s.csv", FIRST_EXPORT);
  // The tables and the old chart take a page each of the four; the new chart, of several pages,
  // cannot fit. Then the tables and the export take three, and of the new pair only one fits.
  const std::string script =
      "set -e; mount -t tmpfs -o size=16k lavra-teste \"$1\" || exit 77; cd \"$1\"; "
      "cp \"$2/producao.txt\" \"$2/vpl.txt\" \"$2/grafico-antigo.svg\" .; "
      "mv grafico-antigo.svg g.svg; set +e; "
      "\"$3\" --grafico g.svg > /dev/null 2> \"$2/erros-grafico\"; echo $? > "
      "\"$2/status-grafico\"; "
      "cp g.svg \"$2/g-depois.svg\"; ls -A > \"$2/entradas-grafico\"; "
      "rm g.svg; cp \"$2/s.csv\" .; "
      "\"$4\" --substituir s.csv > /dev/null 2> \"$2/erros-tabelas\"; echo $? > "
      "\"$2/status-tabelas\"; "
      "cp producao.txt \"$2/p-depois\"; cp vpl.txt \"$2/v-depois\"; ls -A > "
      "\"$2/entradas-tabelas\"";
  write_file(directory + "/producao.txt", EXAMPLE_PRODUCTION);
  write_file(directory + "/vpl.txt", EXAMPLE_NPV);
  const ProgramResult run = run_program("/usr/bin/unshare",
                                        {"-m", "/bin/sh", "-c", script, "sh", disk, directory,
                                         LAVRA_EXATO_EXECUTABLE, LAVRA_TABELAS_EXECUTABLE},
                                        directory, {}, 120);
  if (run.exit_status != 0) {
    GTEST_SKIP() << "no tmpfs of 16 KiB in a mount namespace of its own here (needs root and "
                    "unshare): "
                 << run.errors;
  }
  EXPECT_EQ(read_file(directory + "/status-grafico"), "1\n");
  EXPECT_EQ(read_file(directory + "/g-depois.svg"), old_chart);
  EXPECT_EQ(read_file(directory + "/erros-grafico"),
            "lavra-exato: o arquivo g.svg nao pode ser gravado; o que havia com esse nome ficou "
            "como estava.\nlavra-exato: nenhum arquivo foi gravado.\n");
  EXPECT_EQ(read_file(directory + "/entradas-grafico"), "g.svg\nproducao.txt\nvpl.txt\n");
  EXPECT_EQ(read_file(directory + "/status-tabelas"), "1\n");
  EXPECT_EQ(read_file(directory + "/p-depois"), EXAMPLE_PRODUCTION);
  EXPECT_EQ(read_file(directory + "/v-depois"), EXAMPLE_NPV);
  EXPECT_NE(read_file(directory + "/erros-tabelas").find("nada foi gravado"), std::string::npos)
      << read_file(directory + "/erros-tabelas");
  EXPECT_EQ(read_file(directory + "/entradas-tabelas"),
            "lavra-tabelas.trava\nproducao.txt\ns.csv\nvpl.txt\n");
#endif
}

}  // namespace
