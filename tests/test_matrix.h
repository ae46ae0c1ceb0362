#pragma once

#include <utility>
#include <vector>

// A small table for tests, laid out as the program's matrices are: one separate array per row.
struct TestMatrix {
  std::vector<std::vector<float>> rows;
  std::vector<float*> row_pointers;

  explicit TestMatrix(std::vector<std::vector<float>> values) : rows(std::move(values)) {
    for (auto& row : rows) {
      row_pointers.push_back(row.data());
    }
  }
  TestMatrix(const TestMatrix&) = delete;
  TestMatrix& operator=(const TestMatrix&) = delete;

  float** get() { return row_pointers.data(); }
};
