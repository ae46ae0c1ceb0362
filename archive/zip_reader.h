#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The entries of a zip file held in memory, read from its central directory, and the content of
// one entry, stored or deflated, checked against its sizes and CRC. Nothing is ever written to
// disk, so an entry's name is only ever a name to look up.

struct ZipEntry {
  std::string name;
  int method;  // 0 stored, 8 deflated; any other is refused when the entry is read
  bool encrypted;
  std::uint32_t crc;
  std::uint64_t compressed_size;
  std::uint64_t size;
  std::uint64_t local_header;  // offset of the entry's local header in the file
};

// A zip file begins with this local header signature, "PK\3\4".
inline constexpr char ZIP_MAGIC[] = "PK\x03\x04";

// An entry is read into memory only up to this size: far more than the XML of a table of mines
// and options takes, far less than what a small deflated entry can claim to hold.
inline constexpr std::uint64_t ZIP_ENTRY_LIMIT = 64u << 20;

// At most this many entries: a spreadsheet holds a few dozen.
inline constexpr std::size_t ZIP_ENTRY_COUNT_LIMIT = 10000;

// Whether the bytes begin as a zip file does.
bool is_zip(const std::string& bytes);

// Reads the central directory of the zip file `bytes`. On failure returns false with one
// Portuguese phrase saying what is wrong (no central directory, a ZIP64 file, an entry outside
// the file).
bool read_zip_entries(const std::string& bytes, std::vector<ZipEntry>* entries, std::string* error);

// The index of the entry of that exact name, or -1.
int find_zip_entry(const std::vector<ZipEntry>& entries, const char* name);

// The content of an entry, inflated when deflated. Refused, with one Portuguese phrase: an
// encrypted entry, a method other than stored or deflated, a size past `limit`, a deflated
// stream that is cut short, damaged or holds more or less than the size the directory gives, and
// a CRC that does not match.
bool read_zip_entry(const std::string& bytes, const ZipEntry& entry, std::uint64_t limit,
                    std::string* content, std::string* error);
