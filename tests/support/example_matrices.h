#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/table_reader.h"
#include "tests/support/test_matrix.h"

// The shipped example tables read into matrices in memory with the program's own reader, for
// tests that call the procedures; tests that run the programs take table_folders.h.
struct ExampleMatrices {
  TestMatrix production_table = TestMatrix::filled(7, 16, 0.0f);
  TestMatrix npv_table = TestMatrix::filled(7, 16, 0.0f);
  // The row pointers of the two tables, as the program's procedures take them.
  std::vector<float*> production = production_table.row_pointers;
  std::vector<float*> npv = npv_table.row_pointers;

  explicit ExampleMatrices(const std::string& directory) {
    load(directory + "/producao.txt", production_table.get());
    load(directory + "/vpl.txt", npv_table.get());
  }
  ExampleMatrices(const ExampleMatrices&) = delete;
  ExampleMatrices& operator=(const ExampleMatrices&) = delete;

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
