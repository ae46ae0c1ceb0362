#pragma once

#include <cstdint>

// A lock held on a file of a folder, that runs replacing files there take in turn.
struct FolderLock {
  std::intptr_t handle;  // the lock file's descriptor or handle
};

// Opens `path` (created when missing, never through a link) and waits until this process holds
// its lock. False when the file cannot be had or locked.
bool lock_folder(const char* path, FolderLock* lock);

// Releases the lock and closes the file, which stays: removing it would let a run that waits
// on the old file and one that created a new one both hold "the" lock.
void unlock_folder(FolderLock lock);
