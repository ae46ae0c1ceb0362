/*
 * Fills a matrix from a text file or ends the process. load_matrix opens the file, hands it to
 * read_table and returns only when the result is complete. On a failure it prints one message on
 * the chosen stream, flushes it, has the cause explained and leaves through fail, so a caller
 * needs no check of its own.
 */
#include "data/load_matrix.h"

#include <cstdio>
#include <cstdlib>

#include "data/table_failure_details.h"
#include "data/table_reader.h"
#include "platform/closing_key.h"
#include "platform/input_file.h"
#include "platform/quoted_text.h"
#include "platform/standard_output.h"

namespace {

// On an interactive console the message stays readable until the user presses Enter.
[[noreturn]] void fail(TableMessages messages) {
  standard_output_written();
  if (messages.wait_for_key) {
    read_closing_key();
  }
  std::exit(1);
}

// The offending word as printable text: bytes outside visible ASCII are shown as \xNN, so that
// a binary file cannot scramble the console.
void print_quote(std::FILE* out, const TableReadResult& result) {
  print_quoted_text(out, result.quote, result.quote_length, result.quote_cut, false);
}

// Adds the remedy in parentheses between the quoted word and the point that closes the sentence,
// so each text starts with a space and has no line end; with no hint the sentence simply closes.
void print_hint(std::FILE* out, WordHint hint) {
  switch (hint) {
    case WordHint::decimal_comma:
      std::fprintf(out, " (use ponto, nao virgula, como separador decimal: 1.5 e nao 1,5)");
      break;
    case WordHint::separator:
      std::fprintf(
          out,
          " (separe os numeros com espacos, tabulacoes ou quebras de linha, nao com virgulas ou "
          "ponto e virgula)");
      break;
    case WordHint::utf16_text:
      std::fprintf(out, " (o arquivo esta gravado em UTF-16: salve-o como texto simples)");
      break;
    case WordHint::none:
      break;
  }
}

// Here count is rows * cols and result.position counts from 1: a file that holds 6 of 12 numbers
// is said to end before number 7 of 12.
void print_table_error(std::FILE* out, const char* path, int count, const TableReadResult& result) {
  std::fprintf(out, "O Arquivo %s nao pode ser lido: ", path);
  switch (result.status) {
    case TableReadStatus::file_ended:
      std::fprintf(out, "o arquivo termina antes do numero %d de %d.\n", result.position, count);
      break;
    case TableReadStatus::read_error:
      std::fprintf(out, "erro de leitura no numero %d de %d.\n", result.position, count);
      break;
    case TableReadStatus::not_a_number:
      std::fprintf(out, "o numero %d de %d nao e um numero decimal: ", result.position, count);
      print_quote(out, result);
      print_hint(out, result.hint);
      std::fprintf(out, ".\n");
      break;
    case TableReadStatus::out_of_range:
      std::fprintf(out,
                   "o numero %d de %d passa do limite de %g em valor absoluto: ", result.position,
                   count, static_cast<double>(TABLE_NUMBER_LIMIT));
      print_quote(out, result);
      std::fprintf(out, ".\n");
      break;
    case TableReadStatus::complete:
      break;
  }
}

}  // namespace

void load_matrix(const char* path, int rows, int cols, Matrix m, TableMessages messages) {
  // MESSAGES_THEN_WAIT carries a null stream, which becomes standard output here; everything below
  // must print to out, not to messages.stream.
  std::FILE* out = messages.stream != nullptr ? messages.stream : stdout;
  InputRefusal refusal = InputRefusal::none;
  std::FILE* file = open_input_file(path, "r", &refusal);
  if (file == nullptr) {
    std::fprintf(out, "O Arquivo %s nao pode ser aberto.\n", path);
    // The message reaches the console before the details on standard error.
    std::fflush(out);
    explain_open_failure(path, refusal);
    fail(messages);
  }
  const TableReadResult result = read_table(file, rows, cols, m);
  // Closed before the result is looked at, so both outcomes release the file; explain_read_failure
  // is given the path, not this stream.
  std::fclose(file);
  if (result.status != TableReadStatus::complete) {
    print_table_error(out, path, rows * cols, result);
    std::fflush(out);
    explain_read_failure(path, rows, cols, result);
    fail(messages);
  }
}
