#include "platform/console_ownership.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

bool waits_for_enter(unsigned long processes_on_console, bool input_is_console) {
  return processes_on_console == 1 && input_is_console;
}

bool owns_its_console() {
#ifdef _WIN32
  DWORD processes[2];
  const DWORD count = GetConsoleProcessList(processes, 2);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  const bool input_is_console = input != INVALID_HANDLE_VALUE && input != nullptr &&
                                GetFileType(input) == FILE_TYPE_CHAR &&
                                GetConsoleMode(input, &mode) != 0;
  return waits_for_enter(count, input_is_console);
#else
  return false;
#endif
}

void wait_for_enter_if_console_is_own() {
  if (!owns_its_console()) {
    return;
  }
  std::fflush(stderr);
  std::printf("Pressione Enter para sair.");
  std::fflush(stdout);
  int c = 0;
  do {
    c = std::getchar();
  } while (c != '\n' && c != EOF);
}
