/*
 * Keeps a console window open until Enter when the process owns that console.
 */
#include "platform/console_ownership.h"

#include <cstdio>

bool waits_for_enter(unsigned long processes_on_console, bool input_is_console) {
  return processes_on_console == 1 && input_is_console;
}

void wait_for_enter_if_console_is_own() {
  if (!owns_its_console()) {
    return;
  }
  std::fflush(stderr);
  std::printf("Pressione Enter para sair.");
  std::fflush(stdout);
  int c = 0;
  // Earlier characters on the line are discarded.
  do {
    c = std::getchar();
  } while (c != '\n' && c != EOF);
}
