#include <io.h>
#include <windows.h>

#include "platform/terminal_stream.h"

// _isatty is true of NUL as well; only a console answers GetConsoleMode.
bool is_terminal(std::FILE* stream) {
  const intptr_t handle = _get_osfhandle(_fileno(stream));
  DWORD mode = 0;
  return handle != -1 && GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != 0;
}
