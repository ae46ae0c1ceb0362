#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// A table for tests, laid out as the program's matrices are: one separate array per row, reached
// through an array of row pointers.
struct TestMatrix {
  std::vector<std::vector<float>> rows;
  std::vector<float*> row_pointers;

  explicit TestMatrix(std::vector<std::vector<float>> values) : rows(std::move(values)) {
    for (auto& row : rows) {
      row_pointers.push_back(row.data());
    }
  }
  // `row_count` rows of `column_count` cells, each holding `fill`.
  static TestMatrix filled(int row_count, int column_count, float fill) {
    return TestMatrix(std::vector<std::vector<float>>(
        static_cast<std::size_t>(row_count),
        std::vector<float>(static_cast<std::size_t>(column_count), fill)));
  }
  TestMatrix(const TestMatrix&) = delete;
  TestMatrix& operator=(const TestMatrix&) = delete;

  float** get() { return row_pointers.data(); }

  // Every cell, row after row.
  std::vector<float> cells() const {
    std::vector<float> all;
    for (const auto& row : rows) {
      all.insert(all.end(), row.begin(), row.end());
    }
    return all;
  }
};
