#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/input_file.h"

namespace {

InputRefusal refusal_of_open_error(const char* path, int error) {
  switch (error) {
    case ENOENT: {
      struct stat entry {};
      return lstat(path, &entry) == 0 && S_ISLNK(entry.st_mode) ? InputRefusal::dangling_link
                                                                : InputRefusal::missing;
    }
    case ENOTDIR:
      return InputRefusal::missing;
    case ELOOP:
      return InputRefusal::link_loop;
    case EACCES:
    case EPERM:
      return InputRefusal::denied;
    case ENXIO:  // a socket, or a device with nothing behind it
      return InputRefusal::not_regular;
    default:
      return InputRefusal::failed;
  }
}

}  // namespace

std::FILE* open_input_file(const char* path, const char* mode, InputRefusal* refusal) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. The type is told by
  // the open descriptor, so that what is checked is what is read.
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    *refusal = refusal_of_open_error(path, errno);
    return nullptr;
  }
  struct stat status {};
  InputRefusal found = InputRefusal::none;
  if (fstat(descriptor, &status) != 0) {
    found = InputRefusal::failed;
  } else if (S_ISDIR(status.st_mode)) {
    found = InputRefusal::folder;
  } else if (!S_ISREG(status.st_mode)) {
    found = InputRefusal::not_regular;
  } else {
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      found = InputRefusal::failed;
    }
  }
  if (found == InputRefusal::none) {
    std::FILE* stream = fdopen(descriptor, mode);
    if (stream != nullptr) {
      *refusal = InputRefusal::none;
      return stream;
    }
    found = InputRefusal::failed;
  }
  close(descriptor);
  *refusal = found;
  return nullptr;
}
