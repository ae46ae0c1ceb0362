/*
 * Writes one note in three pieces to the caller's stream: the ignored words, the fixed plan that
 * runs regardless, and the programs that do take options.
 */
#include "driver/ignored_arguments.h"

#include <cstring>

#include "driver/run_parameters.h"
#include "platform/quoted_text.h"

namespace {

// Enough of a word to recognise it; a longer one is shown cut.
constexpr int SHOWN_ARGUMENT_BYTES = 60;

}  // namespace

void note_ignored_arguments(int argc, const char* const* argv, std::FILE* stream) {
  if (argc <= 1) {
    return;
  }
  // Asked once, before the loop, so that every word is shown under the same rule.
  const bool letters = shows_utf8_letters(stream);
  std::fprintf(stream, "lavra: o lavra nao recebe argumentos e ignorou");
  for (int k = 1; k < argc; ++k) {
    // A word of exactly 60 bytes is shown whole; one of 61 is shown to its 60th byte and flagged
    // as cut.
    const int length = static_cast<int>(std::strlen(argv[k]));
    std::fputc(' ', stream);
    print_quoted_text(stream, argv[k],
                      length < SHOWN_ARGUMENT_BYTES ? length : SHOWN_ARGUMENT_BYTES,
                      length > SHOWN_ARGUMENT_BYTES, letters);
  }
  // The figures come from the run's own constants, so the note stays true when one of them
  // changes.
  std::fprintf(stream,
               ": planeja sempre %d minas de %d opcoes para a meta de %g, com os custos %d abaixo "
               "e %d acima dela, a partir de %s e %s desta pasta.\n",
               MINE_COUNT, OPTION_COUNT, static_cast<double>(PRODUCTION_TARGET), SHORTFALL_WEIGHT,
               EXCESS_WEIGHT, PRODUCTION_FILE, NPV_FILE);
  std::fprintf(stream,
               "lavra: o lavra-exato recebe opcoes como --meta, --falta, --excesso e --planilha e "
               "da com elas o plano otimo comprovado (lavra-exato --help lista todas); "
               "lavra-semente SEMENTE repete uma execucao do lavra.\n");
}
