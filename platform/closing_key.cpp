#include "platform/closing_key.h"

#include <cstdio>

#include "platform/terminal_stream.h"

void read_closing_key() {
  // Standard input alone at a terminal is a script's output watched there, and standard error
  // alone a person who cannot answer: the prompt needs both.
  if (is_terminal(stdin) && is_terminal(stderr)) {
    // Standard output first, so that the prompt stands below the whole report.
    std::fflush(stdout);
    std::fprintf(stderr, "%s", CLOSING_KEY_PROMPT);
    std::fflush(stderr);
  }
  std::getchar();
}
