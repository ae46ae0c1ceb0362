/*
 * Lets runs take turns by means of an exclusive flock on a regular file, whose open descriptor
 * FolderLock carries to the release.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/folder_lock.h"

bool lock_folder(const char* path, FolderLock* lock) {
  const int descriptor =
      open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (descriptor < 0) {
    return false;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return false;
  }
  int locked = 0;
  do {
    // A signal handler that runs during the wait ends flock with EINTR; that is no refusal, so the
    // wait starts again.
    locked = flock(descriptor, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    close(descriptor);
    return false;
  }
  lock->handle = descriptor;
  return true;
}

void unlock_folder(FolderLock lock) {
  const int descriptor = static_cast<int>(lock.handle);
  flock(descriptor, LOCK_UN);
  close(descriptor);
}
