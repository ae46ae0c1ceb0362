/*
 * Identifies a file by device and inode; stat follows links.
 */
#include <sys/stat.h>

#include "platform/file_identity.h"

FileIdentity file_identity(const char* path) {
  struct stat status {};
  // Any failure, such as a folder denying search, reads as nonexistent.
  if (stat(path, &status) != 0) {
    return FileIdentity{};
  }
  return FileIdentity{true, S_ISREG(status.st_mode), static_cast<unsigned long long>(status.st_dev),
                      static_cast<unsigned long long>(status.st_ino)};
}
