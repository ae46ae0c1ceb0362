/*
 * Opens an input through CreateFileW, so that its kind and the reason of a failure are known
 * before a C stream exists. The path becomes UTF-16, the handle is tested, then wrapped in a
 * descriptor and last in a stream. Each wrapper owns what is beneath it, so a failure closes just
 * the outermost one made so far.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/input_file.h"
#include "platform/system_path.h"

namespace {

InputRefusal refusal_of_open_error(const wchar_t* path, DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: {
      // The attributes are those of the entry itself, not of a link's target: a reparse point that
      // answers here, after the open found nothing, is a link whose target is gone.
      const DWORD attributes = GetFileAttributesW(path);
      return attributes != INVALID_FILE_ATTRIBUTES &&
                     (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
                 ? InputRefusal::dangling_link
                 : InputRefusal::missing;
    }
    case ERROR_CANT_RESOLVE_FILENAME:
      return InputRefusal::link_loop;
    case ERROR_ACCESS_DENIED: {
      // CreateFileW refuses a folder as it refuses a file closed to the user.
      const DWORD attributes = GetFileAttributesW(path);
      return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                 ? InputRefusal::folder
                 : InputRefusal::denied;
    }
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return InputRefusal::denied;
    case ERROR_PIPE_BUSY:
      return InputRefusal::not_regular;
    default:
      return InputRefusal::failed;
  }
}

}  // namespace

std::FILE* open_input_file(const char* path, const char* mode, InputRefusal* refusal) {
  wchar_t wide[SYSTEM_PATH_CAPACITY];
  if (!system_path(path, wide)) {
    *refusal = InputRefusal::failed;
    return nullptr;
  }
  const HANDLE handle =
      CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *refusal = refusal_of_open_error(wide, GetLastError());
    return nullptr;
  }
  // A console, a pipe or a device is no table: reading it may wait for ever.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    *refusal = InputRefusal::not_regular;
    return nullptr;
  }
  // "rb" has its 'b' at index 1; testing mode[0] first keeps an empty mode from being read past
  // its NUL.
  const bool binary = mode[0] != '\0' && mode[1] == 'b';
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                         _O_RDONLY | (binary ? _O_BINARY : _O_TEXT));
  if (descriptor < 0) {
    CloseHandle(handle);
    *refusal = InputRefusal::failed;
    return nullptr;
  }
  std::FILE* stream = _fdopen(descriptor, mode);
  if (stream == nullptr) {
    // _close also closes the handle that the descriptor owns, so no CloseHandle may follow.
    _close(descriptor);
    *refusal = InputRefusal::failed;
    return nullptr;
  }
  *refusal = InputRefusal::none;
  return stream;
}
