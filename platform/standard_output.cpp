/*
 * Flushes before asking ferror, since buffered text can fail late and an earlier failure outlives
 * a good flush.
 */
#include "platform/standard_output.h"

#include <cstdio>

bool standard_output_written() {
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && std::ferror(stdout) == 0) {
    return true;
  }
  std::fprintf(stderr, "Erro: nao foi possivel escrever na saida padrao.\n");
  return false;
}
