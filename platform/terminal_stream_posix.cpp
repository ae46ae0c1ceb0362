/*
 * Asks isatty about the stream's descriptor, where 1 means a terminal.
 */
#include <unistd.h>

#include "platform/terminal_stream.h"

bool is_terminal(std::FILE* stream) {
  return isatty(fileno(stream)) == 1;
}
