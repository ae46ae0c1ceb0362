/*
 * Fetches entries of a workbook's zip by name and picks the sheet to read, reporting refusals in
 * `error`.
 */
#include "spreadsheet/workbook_entry.h"

bool read_workbook_entry(const std::string& bytes, const std::vector<ZipEntry>& entries,
                         const std::string& name, bool required, std::string* xml,
                         std::string* error) {
  // Callers may reuse one buffer, so an absent optional entry must not leave the previous text in
  // it.
  xml->clear();
  const int index = find_zip_entry(entries, name.c_str());
  if (index < 0) {
    if (required) {
      *error = "falta " + name + " no zip da planilha";
    }
    return !required;
  }
  return read_zip_entry(bytes, entries[static_cast<std::size_t>(index)], ZIP_ENTRY_LIMIT, xml,
                        error);
}

int chosen_sheet(const std::vector<std::string>& names, const char* sheet, std::string* error) {
  if (names.empty()) {
    *error = "a planilha nao tem nenhuma aba";
    return -1;
  }
  if (sheet == nullptr) {
    return 0;
  }
  std::string listed;
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Names must match exactly, case included; of two equal names the first wins.
    if (names[k] == sheet) {
      return static_cast<int>(k);
    }
    listed += (k == 0 ? "\"" : ", \"") + names[k] + "\"";
  }
  *error = std::string("a planilha nao tem a aba \"") + sheet + "\"; as abas sao " + listed;
  return -1;
}
