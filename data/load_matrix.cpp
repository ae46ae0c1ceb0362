#include "data/load_matrix.h"

#include <cstdio>
#include <cstdlib>

#include "console/standard_output.h"
#include "data/table_reader.h"

namespace {

// On an interactive console the message stays readable until the user presses Enter.
[[noreturn]] void wait_for_key_and_fail() {
  standard_output_written();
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

void print_hint(WordHint hint) {
  switch (hint) {
    case WordHint::decimal_comma:
      std::printf(" (use ponto, nao virgula, como separador decimal: 1.5 e nao 1,5)");
      break;
    case WordHint::separator:
      std::printf(
          " (separe os numeros com espacos, tabulacoes ou quebras de linha, nao com virgulas ou "
          "ponto e virgula)");
      break;
    case WordHint::utf16_text:
      std::printf(" (o arquivo esta gravado em UTF-16: salve-o como texto simples)");
      break;
    case WordHint::none:
      break;
  }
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
      print_hint(result.hint);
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
