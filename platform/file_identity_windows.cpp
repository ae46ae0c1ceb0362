#include <windows.h>

#include "platform/file_identity.h"
#include "platform/system_path.h"

FileIdentity file_identity(const char* path) {
  // No access asked for: the identity is had even of a file that another program holds; backup
  // semantics open a folder too.
  wchar_t wide[SYSTEM_PATH_CAPACITY];
  if (!system_path(path, wide)) {
    return FileIdentity{};
  }
  const HANDLE handle = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return FileIdentity{};
  }
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(handle, &information) != 0;
  const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
  CloseHandle(handle);
  if (!known) {
    return FileIdentity{};
  }
  const bool regular = disk && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return FileIdentity{true, regular, information.dwVolumeSerialNumber,
                      (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) |
                          information.nFileIndexLow};
}
