// The new files that outputs are written to: never an existing entry, never through a link.
#include "platform/replacement_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_runner.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

unsigned long this_process() {
#ifdef _WIN32
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

// The first name this process would take is held by another file (and, where links are made
// freely, by a link to a file elsewhere): the new file takes another name, and neither is
// touched.
TEST(ReplacementFile, AnEntryOfTheFirstNameIsNeitherUsedNorFollowed) {
  const std::string directory = make_temporary_directory();
  const std::string path = directory + "/g.svg";
  const std::string first = replacement_name(path.c_str(), "novo", this_process(), 0);
  const std::string second = replacement_name(path.c_str(), "novo", this_process(), 1);
  ASSERT_NE(first, second);
  const std::string elsewhere = make_temporary_directory() + "/alheio.txt";
  write_file(elsewhere, "de outro\n");
#ifdef _WIN32
  write_file(first, "de outro\n");
#else
  ASSERT_EQ(symlink(elsewhere.c_str(), first.c_str()), 0);
#endif
  ReplacementFile file{};
  ASSERT_TRUE(create_replacement(path.c_str(), "novo", "w+b", &file));
  EXPECT_EQ(file.temporary, second);
  std::fputs("novo\n", file.stream);
  ASSERT_TRUE(close_replacement(&file));
  EXPECT_EQ(read_file(elsewhere), "de outro\n");
  EXPECT_EQ(read_file(first), "de outro\n");
  ASSERT_TRUE(rename_over(file.temporary.c_str(), path.c_str()));
  EXPECT_EQ(read_file(path), "novo\n");
  EXPECT_FALSE(std::filesystem::exists(second));
}

// A file given up leaves nothing; one put in place replaces the old file whole.
TEST(ReplacementFile, ADiscardedFileLeavesTheOldOneAsItWas) {
  const std::string directory = make_temporary_directory();
  const std::string path = directory + "/r.html";
  write_file(path, "antigo\n");
  ReplacementFile file{};
  ASSERT_TRUE(create_replacement(path.c_str(), "novo", "w+b", &file));
  std::fputs("pela metade", file.stream);
  discard_replacement(&file);
  EXPECT_EQ(file.stream, nullptr);
  EXPECT_EQ(read_file(path), "antigo\n");
  EXPECT_EQ(files_in(directory), std::vector<std::string>{"r.html"});
  EXPECT_FALSE(create_replacement((directory + "/sem-pasta/r.html").c_str(), "novo", "w+b", &file));
  EXPECT_EQ(file.stream, nullptr);
}

}  // namespace
