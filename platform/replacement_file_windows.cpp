/*
 * Writes an output under a new name and then moves it over the final one. The calls go from
 * create_replacement through close_replacement to rename_over, with discard_replacement as the way
 * out after a failure. `temporary` is set only once the stream exists, so a failed creation leaves
 * nothing to discard.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/replacement_file.h"
#include "platform/system_path.h"

namespace {

// Enough for names left by other runs of this process number; a folder full of them is refused.
constexpr int NAME_ATTEMPTS = 1000;

}  // namespace

bool create_replacement(const char* path, const char* suffix, const char* mode,
                        ReplacementFile* file) {
  *file = ReplacementFile{};
  const unsigned long process = GetCurrentProcessId();
  const bool binary = std::string(mode).find('b') != std::string::npos;
  for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
    std::string name = replacement_name(path, suffix, process, attempt);
    wchar_t wide[SYSTEM_PATH_CAPACITY];
    if (!system_path(name.c_str(), wide)) {
      return false;
    }
    // CREATE_NEW fails on any existing entry, a link among them, so nothing planted is followed.
    const HANDLE handle = CreateFileW(wide, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      // Only a taken name is worth another attempt; an error such as a missing folder would meet
      // the next name as well.
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        continue;
      }
      return false;
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), binary ? _O_BINARY : _O_TEXT);
    if (descriptor < 0) {
      CloseHandle(handle);
      DeleteFileW(wide);
      return false;
    }
    file->stream = _fdopen(descriptor, mode);
    if (file->stream == nullptr) {
      // This closes the handle too, and must come before the deletion: the file was opened without
      // delete sharing.
      _close(descriptor);
      DeleteFileW(wide);
      return false;
    }
    file->temporary = std::move(name);
    return true;
  }
  return false;
}

bool close_replacement(ReplacementFile* file) {
  std::FILE* stream = file->stream;
  file->stream = nullptr;
  const bool flushed = std::fflush(stream) == 0 && std::ferror(stream) == 0;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  // fflush hands the C buffer to the system and FlushFileBuffers hands it to the disk, so the
  // order counts. fclose stands first in the return, so it runs whatever these gave.
  const bool synced = flushed && FlushFileBuffers(handle) != 0;
  return std::fclose(stream) == 0 && synced;
}

bool rename_over(const char* from, const char* to) {
  wchar_t wide_from[SYSTEM_PATH_CAPACITY];
  wchar_t wide_to[SYSTEM_PATH_CAPACITY];
  // MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails instead of becoming a
  // copy.
  return system_path(from, wide_from) && system_path(to, wide_to) &&
         MoveFileExW(wide_from, wide_to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
