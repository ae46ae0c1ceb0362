#include "data/load_matrix.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/table_reader.h"

namespace {

// On an interactive console the message stays readable until the user presses Enter.
[[noreturn]] void wait_for_key_and_fail() {
  std::fflush(stdout);
  std::getchar();
  std::exit(1);
}

// The offending word as printable text: bytes outside visible ASCII are shown as \xNN, so that
// a binary file cannot scramble the console.
void print_quote(const TableReadResult& result) {
  std::printf("\"");
  for (int k = 0; k < result.quote_length; ++k) {
    const auto byte = static_cast<unsigned char>(result.quote[k]);
    if (byte > ' ' && byte < 0x7F) {
      std::printf("%c", byte);
    } else {
      std::printf("\\x%02X", byte);
    }
  }
  std::printf(result.quote_cut ? "...\"" : "\"");
}

void print_table_error(const char* path, int count, const TableReadResult& result) {
  std::printf("O Arquivo %s nao pode ser lido: ", path);
  switch (result.status) {
    case TableReadStatus::file_ended:
      std::printf("o arquivo termina antes do numero %d de %d.\n", result.position, count);
      break;
    case TableReadStatus::read_error:
      std::printf("erro de leitura no numero %d de %d.\n", result.position, count);
      break;
    case TableReadStatus::not_a_number:
      std::printf("o numero %d de %d nao e um numero decimal: ", result.position, count);
      print_quote(result);
      if (std::memchr(result.quote, ',', static_cast<std::size_t>(result.quote_length)) !=
          nullptr) {
        std::printf(" (use ponto, nao virgula, como separador decimal: 1.5 e nao 1,5)");
      }
      std::printf(".\n");
      break;
    case TableReadStatus::out_of_range:
      std::printf("o numero %d de %d passa do limite de %g em valor absoluto: ", result.position,
                  count, static_cast<double>(TABLE_NUMBER_LIMIT));
      print_quote(result);
      std::printf(".\n");
      break;
    case TableReadStatus::complete:
      break;
  }
}

}  // namespace

void load_matrix(const char* path, int rows, int cols, Matrix m) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    std::printf("O Arquivo %s nao pode ser aberto.\n", path);
    wait_for_key_and_fail();
  }
  const TableReadResult result = read_table(file, rows, cols, m);
  std::fclose(file);
  if (result.status != TableReadStatus::complete) {
    print_table_error(path, rows * cols, result);
    wait_for_key_and_fail();
  }
}
