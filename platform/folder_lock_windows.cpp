/*
 * Lets runs take turns by means of an exclusive lock on the first byte of the lock file, whose
 * handle FolderLock carries to the release.
 */
#include <windows.h>

#include "platform/folder_lock.h"
#include "platform/system_path.h"

bool lock_folder(const char* path, FolderLock* lock) {
  wchar_t wide[SYSTEM_PATH_CAPACITY];
  if (!system_path(path, wide)) {
    return false;
  }
  const HANDLE handle =
      CreateFileW(wide, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return false;
  }
  OVERLAPPED whole{};
  // Without LOCKFILE_FAIL_IMMEDIATELY the call waits for its turn. The zeroed OVERLAPPED puts the
  // range at offset 0, and the release must name the same single byte.
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole) == 0) {
    CloseHandle(handle);
    return false;
  }
  lock->handle = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

void unlock_folder(FolderLock lock) {
  const HANDLE handle = reinterpret_cast<HANDLE>(lock.handle);
  OVERLAPPED whole{};
  UnlockFileEx(handle, 0, 1, 0, &whole);
  CloseHandle(handle);
}
