#include "spreadsheet/table_files.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_runner.h"

namespace {

ExportedTables one_mine_table() {
  ExportedTables tables{};
  tables.mines = 1;
  tables.options = 2;
  tables.production = {1.5f, 2.5f};
  tables.npv = {3.25f, 4.75f};
  return tables;
}

// Tables written into another folder than the working one (a file dropped on lavra-tabelas is
// converted into its own folder) are refused by that folder's name, never as "the current folder".
TEST(TableFiles, ARefusalNamesTheFolderTheTablesGoTo) {
  const std::string folder = make_temporary_directory() + "/";
  write_file(folder + "vpl.txt", "old\n");
  std::string error;
  EXPECT_FALSE(write_table_files(one_mine_table(), (folder + "producao.txt").c_str(),
                                 (folder + "vpl.txt").c_str(),
                                 (folder + "lavra-tabelas.trava").c_str(), false, &error));
  EXPECT_EQ(error, "ja existe vpl.txt na pasta " + folder +
                       "; nada foi gravado (use --substituir para gravar por cima)");
  EXPECT_EQ(read_file(folder + "vpl.txt"), "old\n");
}

}  // namespace
