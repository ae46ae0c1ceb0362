#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/table_reader.h"

// The shipped example tables, read with the program's own reader, laid out like its matrices.
struct ExampleTables {
  std::vector<float> cells = std::vector<float>(2 * 7 * 16);
  std::vector<float*> production;
  std::vector<float*> npv;

  explicit ExampleTables(const std::string& directory) {
    for (int i = 0; i < 7; ++i) {
      production.push_back(cells.data() + i * 16);
      npv.push_back(cells.data() + 7 * 16 + i * 16);
    }
    load(directory + "/producao.txt", production.data());
    load(directory + "/vpl.txt", npv.data());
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
