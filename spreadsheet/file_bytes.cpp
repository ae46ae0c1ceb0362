/*
 * Loads a file's start, or the whole of it when it is within the limit, chunk by chunk into the
 * caller's string; the size is the caller's to judge.
 */
#include "spreadsheet/file_bytes.h"

#include <cstdio>

#include "platform/input_file.h"

bool read_file_bytes(const char* path, std::size_t limit, std::string* bytes, std::string* error) {
  bytes->clear();
  InputRefusal refusal = InputRefusal::none;
  std::FILE* stream = open_input_file(path, "rb", &refusal);
  if (stream == nullptr) {
    *error = std::string("o arquivo ") + path + " nao pode ser aberto";
    // A missing file keeps the short message that the planner's scripts have always seen.
    if (refusal != InputRefusal::missing) {
      *error = *error + ": " + input_refusal_text(refusal);
    }
    return false;
  }
  char buffer[65536];
  std::size_t got = 0;
  // The limit is tested before a chunk is read, so `bytes` can end up to 65536 bytes past it.
  while (bytes->size() <= limit && (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
    bytes->append(buffer, got);
  }
  const bool failed = std::ferror(stream) != 0;
  std::fclose(stream);
  if (failed) {
    *error = std::string("erro de leitura no arquivo ") + path;
    return false;
  }
  return true;
}
