#include <io.h>
#include <windows.h>

#include <string>

#include "platform/quoted_text.h"

namespace {

// A Windows console takes text in its code page; UTF-16 through WriteConsoleW shows every letter
// its font has, whatever the code page.
bool write_to_console(std::FILE* stream, const char* text, int length) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || GetConsoleMode(handle, &mode) == 0) {
    return false;
  }
  // Sized first: a quoted text has no length limit of its own.
  const int count = MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0);
  if (count <= 0) {
    return false;
  }
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  if (MultiByteToWideChar(CP_UTF8, 0, text, length, wide.data(), count) != count) {
    return false;
  }
  std::fflush(stream);
  DWORD written = 0;
  return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(count), &written, nullptr) != 0;
}

}  // namespace

bool shows_utf8_letters(std::FILE*) {
  return true;
}

void write_console_text(std::FILE* stream, const char* text, int length, bool letters) {
  if (letters && write_to_console(stream, text, length)) {
    return;
  }
  std::fwrite(text, 1, static_cast<std::size_t>(length), stream);
}
