#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/table_reader.h"
#include "tests/test_matrix.h"

// The shipped example tables, read with the program's own reader.
struct ExampleTables {
  TestMatrix production_table = TestMatrix::filled(7, 16, 0.0f);
  TestMatrix npv_table = TestMatrix::filled(7, 16, 0.0f);
  // The row pointers of the two tables, as the program's procedures take them.
  std::vector<float*> production = production_table.row_pointers;
  std::vector<float*> npv = npv_table.row_pointers;

  explicit ExampleTables(const std::string& directory) {
    load(directory + "/producao.txt", production_table.get());
    load(directory + "/vpl.txt", npv_table.get());
  }
  ExampleTables(const ExampleTables&) = delete;
  ExampleTables& operator=(const ExampleTables&) = delete;

 private:
  static void load(const std::string& path, float** rows) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
      throw std::runtime_error("cannot open " + path);
    }
    const TableReadResult result = read_table(file, 7, 16, rows);
    std::fclose(file);
    if (result.status != TableReadStatus::complete) {
      throw std::runtime_error("malformed " + path);
    }
  }
};
