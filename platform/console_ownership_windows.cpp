/*
 * Asks Windows who shares the console and whether standard input is one.
 */
#include <windows.h>

#include "platform/console_ownership.h"

bool owns_its_console() {
  // Two slots suffice: with more processes the call returns their number, not 1.
  DWORD processes[2];
  const DWORD count = GetConsoleProcessList(processes, 2);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  const bool input_is_console = input != INVALID_HANDLE_VALUE && input != nullptr &&
                                GetFileType(input) == FILE_TYPE_CHAR &&
                                GetConsoleMode(input, &mode) != 0;
  return waits_for_enter(count, input_is_console);
}
