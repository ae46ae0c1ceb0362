// The parts of the test support that are the same on every system.
#include "tests/support/program_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace {

// Built on the first call and shared by make_temporary_directory, which adds to it, and the
// removal at exit, which walks it.
std::vector<std::filesystem::path>& created_directories() {
  static std::vector<std::filesystem::path> directories;
  return directories;
}

// Registered with atexit after the list above was built, so it runs before the list is gone.
void remove_created_directories() {
  for (const auto& directory : created_directories()) {
    // With an error code remove_all reports failure without throwing; an exception leaving an
    // atexit handler would end in std::terminate.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
}

}  // namespace

std::string make_temporary_directory() {
  // The clock is mixed into the seed so that names still differ between runs where random_device
  // repeats its sequence.
  static std::mt19937_64 names(
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  auto& directories = created_directories();
  // An empty list means that no directory has been made yet, so later calls do not register the
  // removal again.
  if (directories.empty()) {
    std::atexit(remove_created_directories);
  }
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path directory =
        base / ("lavra-test-" + std::to_string(names() % 1'000'000'000'000ULL));
    std::error_code error;
    // Returns false when the name already exists, so a directory left by another run is not taken
    // for a fresh one; the loop then draws another name.
    if (std::filesystem::create_directory(directory, error)) {
      directories.push_back(directory);
      return directory.string();
    }
  }
  throw std::runtime_error("cannot make a temporary directory under " + base.string());
}

void write_file(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary);
  file << contents;
  // A failed open leaves the stream in a failed state too, so this one check covers both opening
  // and writing.
  if (!file) {
    throw std::runtime_error("cannot write " + path);
  }
}

std::FILE* file_holding(const std::string& contents) {
#ifdef _WIN32
  // Windows makes tmpfile() in the root of the drive, where a user may not write.
  std::FILE* file = std::fopen((make_temporary_directory() + "/scratch").c_str(), "w+b");
#else
  std::FILE* file = std::tmpfile();
#endif
  if (file == nullptr ||
      std::fwrite(contents.data(), 1, contents.size(), file) != contents.size()) {
    throw std::runtime_error("cannot write a temporary file");
  }
  // Besides moving to the start, this is the repositioning that C requires between writing and
  // reading on one stream.
  std::rewind(file);
  return file;
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw std::runtime_error("cannot read " + path);
  }
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> files_in(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives entries in no specified order; sorting lets tests compare the result
  // with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  std::string line;
  // Empty lines are kept: "a\n\nb\n" gives "a", "" and "b", and empty text gives no lines.
  while (std::getline(stream, line)) {
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> split_on(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    // For the last field end is npos, and substr cuts the oversized count at the end of the line.
    // So "a,,b" gives "a", "" and "b", and an empty line gives one empty field.
    fields.push_back(line.substr(start, end - start));
    if (end == std::string::npos) {
      return fields;
    }
    start = end + 1;
  }
}
