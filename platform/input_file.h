#pragma once

#include <cstdio>

// Why an input could not be opened.
enum class InputRefusal {
  none,
  missing,        // no entry of that name
  dangling_link,  // a link to nothing
  link_loop,      // links that lead back to themselves
  folder,
  not_regular,  // a FIFO, a device or a socket: a read from it may wait for ever
  denied,       // the system refuses it to this user, or another program holds it
  failed,       // anything else the system reports
};

// Opens `path` for reading with `mode` ("r" or "rb"). Anything but a regular file is refused
// without a read that could block: a FIFO with no writer must not hang the program. Returns
// nullptr with the reason in `refusal`; the caller closes the stream.
std::FILE* open_input_file(const char* path, const char* mode, InputRefusal* refusal);

// The reason as a clause that follows a file's name: "e uma pasta, nao um arquivo".
const char* input_refusal_text(InputRefusal refusal);
