// The zip of stored entries: its CRC-32 against the check value every CRC-32 implementation is
// tested with, its layout read back by python3's zipfile (an independent reader) where there is
// one, and by a reading of the records here that follows the central directory to each entry.
#include "archive/zip_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/program_runner.h"

namespace {

std::uint32_t crc_of(const std::string& text) {
  return zip_crc32(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::uint32_t read16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes.at(at)) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at + 1))) << 8;
}

std::uint32_t read32(const std::string& bytes, std::size_t at) {
  return read16(bytes, at) | read16(bytes, at + 2) << 16;
}

TEST(ZipWriter, Crc32IsTheStandardOne) {
  // The check value of CRC-32/ISO-HDLC, which zip uses, and of the empty input.
  EXPECT_EQ(crc_of("123456789"), 0xCBF43926U);
  EXPECT_EQ(crc_of(""), 0x00000000U);
  // A single bit changed anywhere changes it.
  EXPECT_NE(crc_of("123456788"), crc_of("123456789"));
  EXPECT_NE(crc_of(std::string(1000, 'a')), crc_of(std::string(999, 'a') + 'b'));
}

const std::vector<StoredEntry> ENTRIES = {
    {"[Content_Types].xml", "<Types/>\n"},
    {"empty.txt", ""},
    {"xl/worksheets/sheet1.xml", std::string(70000, 'x') + "end"},
    {"bytes.bin", std::string("\0\xff\x01\x80", 4)},
};

// Each entry found from the end record through the central directory to its local header,
// with its name, method, sizes, CRC and bytes as written.
TEST(ZipWriter, TheCentralDirectoryLeadsToEveryEntryAndItsBytes) {
  const std::string zip = stored_zip(ENTRIES.data(), static_cast<int>(ENTRIES.size()));
  ASSERT_GT(zip.size(), 22u);
  const std::size_t end = zip.size() - 22;
  ASSERT_EQ(read32(zip, end), 0x06054b50U);
  EXPECT_EQ(read16(zip, end + 8), ENTRIES.size());
  EXPECT_EQ(read16(zip, end + 10), ENTRIES.size());
  const std::uint32_t directory_size = read32(zip, end + 12);
  std::size_t at = read32(zip, end + 16);
  EXPECT_EQ(at + directory_size, end);
  for (const StoredEntry& entry : ENTRIES) {
    SCOPED_TRACE(entry.name);
    ASSERT_EQ(read32(zip, at), 0x02014b50U);
    const std::uint32_t name_length = read16(zip, at + 28);
    EXPECT_EQ(zip.substr(at + 46, name_length), entry.name);
    EXPECT_EQ(read16(zip, at + 10), 0u);  // stored
    EXPECT_EQ(read32(zip, at + 16), crc_of(entry.bytes));
    EXPECT_EQ(read32(zip, at + 20), entry.bytes.size());
    EXPECT_EQ(read32(zip, at + 24), entry.bytes.size());
    const std::size_t local = read32(zip, at + 42);
    ASSERT_EQ(read32(zip, local), 0x04034b50U);
    EXPECT_EQ(read32(zip, local + 14), crc_of(entry.bytes));
    EXPECT_EQ(read32(zip, local + 18), entry.bytes.size());
    const std::uint32_t local_name = read16(zip, local + 26);
    const std::uint32_t extra = read16(zip, local + 28);
    EXPECT_EQ(zip.substr(local + 30, local_name), entry.name);
    EXPECT_EQ(zip.substr(local + 30 + local_name + extra, entry.bytes.size()), entry.bytes);
    at += 46 + name_length + read16(zip, at + 30) + read16(zip, at + 32);
  }
  EXPECT_EQ(at, end);
}

TEST(ZipWriter, TheSameEntriesGiveTheSameBytes) {
  const std::string first = stored_zip(ENTRIES.data(), static_cast<int>(ENTRIES.size()));
  const std::string second = stored_zip(ENTRIES.data(), static_cast<int>(ENTRIES.size()));
  EXPECT_EQ(first, second);
  std::vector<StoredEntry> changed = ENTRIES;
  changed[1].bytes = "a";
  EXPECT_NE(stored_zip(changed.data(), static_cast<int>(changed.size())), first);
}

TEST(ZipWriter, PythonsZipfileReadsEveryEntryBack) {
  if (ON_WINDOWS || std::system("python3 -c 'import zipfile' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no python3 with zipfile to read the archive";
  }
  const std::string directory = make_temporary_directory();
  write_file(directory + "/test.zip", stored_zip(ENTRIES.data(), static_cast<int>(ENTRIES.size())));
  // testzip checks every CRC; then each entry's name, size and bytes, as hex, one a line.
  write_file(directory + "/read.py",
             "import zipfile\n"
             "z = zipfile.ZipFile('test.zip')\n"
             "print(z.testzip())\n"
             "for i in z.infolist():\n"
             "    print(i.filename, i.compress_type, i.file_size, i.date_time,\n"
             "          z.read(i.filename).hex())\n");
  const ProgramResult read = run_program("/bin/sh", {"-c", "python3 read.py"}, directory);
  ASSERT_EQ(read.exit_status, 0) << read.errors;
  const auto lines = split_lines(read.output);
  ASSERT_EQ(lines.size(), ENTRIES.size() + 1) << read.output;
  EXPECT_EQ(lines[0], "None");
  for (std::size_t e = 0; e < ENTRIES.size(); ++e) {
    std::string hex;
    for (const char c : ENTRIES[e].bytes) {
      static const char* const DIGITS = "0123456789abcdef";
      hex += DIGITS[static_cast<unsigned char>(c) >> 4];
      hex += DIGITS[static_cast<unsigned char>(c) & 15];
    }
    EXPECT_EQ(lines[e + 1], std::string(ENTRIES[e].name) + " 0 " +
                                std::to_string(ENTRIES[e].bytes.size()) +
                                " (1980, 1, 1, 0, 0, 0) " + hex);
  }
}

}  // namespace
