#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/replacement_file.h"

namespace {

// Enough for names left by other runs of this process number; a folder full of them is refused.
constexpr int NAME_ATTEMPTS = 1000;

// The folder of `path`, for its entry's rename to be synced.
std::string folder_of(const char* path) {
  const std::string name(path);
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : name.substr(0, slash);
}

}  // namespace

bool create_replacement(const char* path, const char* suffix, const char* mode,
                        ReplacementFile* file) {
  *file = ReplacementFile{};
  const auto process = static_cast<unsigned long>(getpid());
  for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
    std::string name = replacement_name(path, suffix, process, attempt);
    const int descriptor =
        open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor < 0) {
      if (errno == EEXIST) {
        continue;
      }
      return false;
    }
    file->stream = fdopen(descriptor, mode);
    if (file->stream == nullptr) {
      close(descriptor);
      std::remove(name.c_str());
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
  const bool synced = flushed && fsync(fileno(stream)) == 0;
  return std::fclose(stream) == 0 && synced;
}

bool rename_over(const char* from, const char* to) {
  if (std::rename(from, to) != 0) {
    return false;
  }
  // The rename is on the disk once the folder's entry is; a folder that cannot be synced (some
  // file systems) still has it done.
  const int folder = open(folder_of(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}
