#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A zip archive of stored (uncompressed) entries, made in memory. Every entry carries the same
// fixed date, so that the same entries always give the same bytes.
struct StoredEntry {
  const char* name;   // the entry's path inside the archive, ASCII
  std::string bytes;  // its contents
};

// The CRC-32 that zip files carry (the reflected polynomial 0xEDB88320, starting from all ones
// and inverted at the end): 0xCBF43926 for the nine bytes "123456789".
std::uint32_t zip_crc32(const unsigned char* bytes, std::size_t length);

// The archive of `count` entries, in their order: each local header and its bytes, then the
// central directory and its end record. Entries and archive stay below 4 GiB, which a workbook
// of lavra-exato's never nears; a larger one is refused (empty string).
std::string stored_zip(const StoredEntry* entries, int count);
