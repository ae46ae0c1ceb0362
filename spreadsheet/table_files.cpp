#include "spreadsheet/table_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "data/table_reader.h"
#include "platform/folder_lock.h"
#include "platform/input_file.h"
#include "platform/path_folder.h"
#include "platform/replacement_file.h"

namespace {

// Where the file lies, for a message: the working folder, or the folder its path names (a file
// dropped on the program on Windows is converted into its own folder).
std::string folder_words(const char* path) {
  const std::string folder = path_folder(path, SYSTEM_PATH_SEPARATORS);
  return folder.empty() ? "na pasta atual" : "na pasta " + folder;
}

// The file's own name, without the folder that folder_words gives.
std::string path_name(const char* path) {
  return path + path_folder(path, SYSTEM_PATH_SEPARATORS).size();
}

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

// The table as text on `stream`; false when not all of it was written.
bool write_table(std::FILE* stream, const std::vector<float>& values, int rows, int cols) {
  char text[32];
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      format_entry(values[static_cast<std::size_t>(i * cols + j)], text, sizeof text);
      std::fprintf(stream, j == 0 ? "%s" : " %s", text);
    }
    std::fprintf(stream, "\n");
  }
  return std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

// Whether the program's reader takes the stream, from its start, for exactly these values, bit
// for bit.
bool reads_back(std::FILE* stream, const std::vector<float>& values, int rows, int cols) {
  std::vector<float> read(values.size(), 0.0f);
  std::vector<float*> row_pointers(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    row_pointers[static_cast<std::size_t>(i)] = read.data() + static_cast<std::size_t>(i * cols);
  }
  std::rewind(stream);
  const TableReadResult result = read_table(stream, rows, cols, row_pointers.data());
  return result.status == TableReadStatus::complete &&
         std::memcmp(read.data(), values.data(), values.size() * sizeof(float)) == 0;
}

// The file now at `path`, as lavra opens it, read back as these values.
bool file_reads_back(const char* path, const std::vector<float>& values, int rows, int cols) {
  InputRefusal refusal = InputRefusal::none;
  std::FILE* stream = open_input_file(path, "r", &refusal);
  if (stream == nullptr) {
    return false;
  }
  const bool same = reads_back(stream, values, rows, cols);
  std::fclose(stream);
  return same;
}

// A new file beside `path` holding the table, on the disk and read back; false with nothing
// left behind otherwise. `written` tells a failed write from a table that read back otherwise.
bool new_table_file(const char* path, const std::vector<float>& values, int rows, int cols,
                    ReplacementFile* file, bool* written) {
  *written = false;
  if (!create_replacement(path, "novo", "w+", file)) {
    return false;
  }
  *written = write_table(file->stream, values, rows, cols);
  const bool same = *written && reads_back(file->stream, values, rows, cols);
  const bool closed = close_replacement(file);
  *written = *written && closed;
  if (!same || !closed) {
    discard_replacement(file);
    return false;
  }
  return true;
}

// A copy of the file at `path` beside it, on the disk, for the pair's first rename to be undone
// if the second fails. False when `path` is not a regular file that can be read and copied.
bool keep_copy(const char* path, ReplacementFile* copy) {
  InputRefusal refusal = InputRefusal::none;
  std::FILE* old = open_input_file(path, "rb", &refusal);
  if (old == nullptr) {
    return false;
  }
  if (!create_replacement(path, "antigo", "w+b", copy)) {
    std::fclose(old);
    return false;
  }
  char buffer[65536];
  std::size_t got = 0;
  bool copied = true;
  while (copied && (got = std::fread(buffer, 1, sizeof buffer, old)) > 0) {
    copied = std::fwrite(buffer, 1, got, copy->stream) == got;
  }
  copied = copied && std::ferror(old) == 0;
  std::fclose(old);
  if (!close_replacement(copy) || !copied) {
    discard_replacement(copy);
    return false;
  }
  return true;
}

bool entry_exists(const char* path) {
  std::error_code code;
  return std::filesystem::exists(std::filesystem::symlink_status(path, code));
}

// The pair replaced under the folder's lock: both new tables, or, for every failure seen, the
// old pair as it was.
bool replace_pair(const ExportedTables& tables, const char* production_path, const char* npv_path,
                  bool replace, std::string* error) {
  for (const char* path : {production_path, npv_path}) {
    if (!replace && entry_exists(path)) {
      *error = std::string("ja existe ") + path_name(path) + " " + folder_words(path) +
               "; nada foi gravado (use --substituir para gravar por cima)";
      return false;
    }
  }
  const int rows = tables.mines;
  const int cols = tables.options;
  ReplacementFile production{};
  ReplacementFile npv{};
  bool written = false;
  if (!new_table_file(production_path, tables.production, rows, cols, &production, &written) ||
      !new_table_file(npv_path, tables.npv, rows, cols, &npv, &written)) {
    discard_replacement(&production);
    *error = written ? "as tabelas gravadas nao foram lidas de volta com os mesmos valores; nada "
                       "foi gravado"
                     : "nao foi possivel gravar as tabelas " + folder_words(production_path) +
                           "; nada foi gravado";
    return false;
  }
  const bool had_production = entry_exists(production_path);
  ReplacementFile old_production{};
  if (had_production && !keep_copy(production_path, &old_production)) {
    discard_replacement(&production);
    discard_replacement(&npv);
    *error = std::string("nao foi possivel guardar uma copia de ") + production_path +
             " (nao e um arquivo comum, ou a pasta nao tem espaco); nada foi gravado";
    return false;
  }
  if (!rename_over(production.temporary.c_str(), production_path)) {
    discard_replacement(&production);
    discard_replacement(&npv);
    discard_replacement(&old_production);
    *error =
        std::string("nao foi possivel gravar ") + production_path + " no lugar; nada foi gravado";
    return false;
  }
  production.temporary.clear();
  if (!rename_over(npv.temporary.c_str(), npv_path)) {
    discard_replacement(&npv);
    const bool restored = had_production
                              ? rename_over(old_production.temporary.c_str(), production_path)
                              : std::remove(production_path) == 0;
    if (!restored) {
      *error = std::string("nao foi possivel gravar ") + npv_path + " no lugar, nem desfazer a " +
               "troca de " + production_path + ": ele ja e o novo, e o antigo esta em " +
               old_production.temporary;
      return false;
    }
    old_production.temporary.clear();
    *error = std::string("nao foi possivel gravar ") + npv_path + " no lugar; " + production_path +
             " voltou a ser o que era, e nada foi gravado";
    return false;
  }
  discard_replacement(&old_production);
  // Read again where lavra will read them: "conferidos" is said of the files in place.
  if (!file_reads_back(production_path, tables.production, rows, cols) ||
      !file_reads_back(npv_path, tables.npv, rows, cols)) {
    *error = std::string(production_path) + " e " + npv_path +
             " foram gravados, mas lidos de volta no lugar nao tem os mesmos valores";
    return false;
  }
  return true;
}

}  // namespace

bool write_table_files(const ExportedTables& tables, const char* production_path,
                       const char* npv_path, const char* lock_path, bool replace,
                       std::string* error) {
  FolderLock lock{};
  if (!lock_folder(lock_path, &lock)) {
    *error = std::string("nao foi possivel usar o arquivo de trava ") + path_name(lock_path) + " " +
             folder_words(lock_path) + "; nada foi gravado";
    return false;
  }
  const bool replaced = replace_pair(tables, production_path, npv_path, replace, error);
  unlock_folder(lock);
  return replaced;
}
