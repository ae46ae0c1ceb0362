#include "spreadsheet/table_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "data/table_reader.h"

namespace {

// The shortest "%.Ng" that strtof takes back to the same value, without an exponent where one
// of at most nine digits does without.
void format_entry(float value, char* text, std::size_t size) {
  for (const bool exponent_allowed : {false, true}) {
    for (int digits = 1; digits <= 9; ++digits) {
      std::snprintf(text, size, "%.*g", digits, static_cast<double>(value));
      if (std::strtof(text, nullptr) == value &&
          (exponent_allowed || std::strchr(text, 'e') == nullptr)) {
        return;
      }
    }
  }
}

bool write_table(const std::string& path, const std::vector<float>& values, int rows, int cols) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    return false;
  }
  char text[32];
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      format_entry(values[static_cast<std::size_t>(i * cols + j)], text, sizeof text);
      std::fprintf(file, j == 0 ? "%s" : " %s", text);
    }
    std::fprintf(file, "\n");
  }
  const bool written = std::ferror(file) == 0;
  return std::fclose(file) == 0 && written;
}

// Whether the program's reader takes the file for exactly these values, bit for bit.
bool reads_back(const std::string& path, const std::vector<float>& values, int rows, int cols) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    return false;
  }
  std::vector<float> read(values.size(), 0.0f);
  std::vector<float*> row_pointers(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    row_pointers[static_cast<std::size_t>(i)] = read.data() + static_cast<std::size_t>(i * cols);
  }
  const TableReadResult result = read_table(file, rows, cols, row_pointers.data());
  std::fclose(file);
  return result.status == TableReadStatus::complete &&
         std::memcmp(read.data(), values.data(), values.size() * sizeof(float)) == 0;
}

}  // namespace

bool write_table_files(const ExportedTables& tables, const char* production_path,
                       const char* npv_path, bool replace, std::string* error) {
  std::error_code code;
  for (const char* path : {production_path, npv_path}) {
    if (!replace && std::filesystem::exists(path, code)) {
      *error = std::string("ja existe ") + path +
               " na pasta atual; nada foi gravado (use --substituir para gravar por cima)";
      return false;
    }
  }
  const std::string production_new = std::string(production_path) + ".novo";
  const std::string npv_new = std::string(npv_path) + ".novo";
  const bool written =
      write_table(production_new, tables.production, tables.mines, tables.options) &&
      write_table(npv_new, tables.npv, tables.mines, tables.options);
  const bool checked =
      written && reads_back(production_new, tables.production, tables.mines, tables.options) &&
      reads_back(npv_new, tables.npv, tables.mines, tables.options);
  if (!checked) {
    std::remove(production_new.c_str());
    std::remove(npv_new.c_str());
    *error = written ? "as tabelas gravadas nao foram lidas de volta com os mesmos valores; nada "
                       "foi gravado"
                     : "nao foi possivel gravar as tabelas na pasta atual; nada foi gravado";
    return false;
  }
  for (const auto& [from, to] : {std::pair{production_new, std::string(production_path)},
                                 std::pair{npv_new, std::string(npv_path)}}) {
    // Windows renames nothing over an existing file.
    std::filesystem::remove(to, code);
    std::filesystem::rename(from, to, code);
    if (code) {
      *error = "nao foi possivel gravar " + to + " no lugar: " + code.message();
      return false;
    }
  }
  return true;
}
