#include "archive/zip_writer.h"

namespace {

// 1 January 1980 at midnight, the earliest date MS-DOS time can hold: no entry claims a moment it
// was not made at, and two runs with the same results give the same archive.
constexpr std::uint16_t ZIP_TIME = 0;
constexpr std::uint16_t ZIP_DATE = (0 << 9) | (1 << 5) | 1;
// Version 2.0, the first that stores folders by name; stored entries need nothing later.
constexpr std::uint16_t ZIP_VERSION = 20;
constexpr std::uint32_t LOCAL_HEADER_SIGNATURE = 0x04034b50;
constexpr std::uint32_t CENTRAL_HEADER_SIGNATURE = 0x02014b50;
constexpr std::uint32_t END_SIGNATURE = 0x06054b50;
constexpr std::uint64_t ZIP_LIMIT = 0xffffffffULL;

struct CrcTable {
  std::uint32_t entry[256];
};

CrcTable crc_table() {
  CrcTable table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) {
      c = (c & 1U) != 0 ? 0xedb88320U ^ (c >> 1) : c >> 1;
    }
    table.entry[n] = c;
  }
  return table;
}

// Zip numbers are little-endian whatever the machine.
void put16(std::string* out, std::uint32_t value) {
  out->push_back(static_cast<char>(value & 0xffU));
  out->push_back(static_cast<char>((value >> 8) & 0xffU));
}

void put32(std::string* out, std::uint32_t value) {
  put16(out, value & 0xffffU);
  put16(out, value >> 16);
}

// What the local and the central header share, from the version needed to the extra field's
// length.
void put_common_header(std::string* out, std::uint32_t crc, std::uint32_t size,
                       std::uint16_t name_length) {
  put16(out, ZIP_VERSION);  // version needed to extract
  put16(out, 0);            // flags: sizes and CRC are in the header, no data descriptor
  put16(out, 0);            // method: stored
  put16(out, ZIP_TIME);
  put16(out, ZIP_DATE);
  put32(out, crc);
  put32(out, size);  // compressed size: stored, the same
  put32(out, size);
  put16(out, name_length);
  put16(out, 0);  // extra field length
}

}  // namespace

std::uint32_t zip_crc32(const unsigned char* bytes, std::size_t length) {
  static const CrcTable table = crc_table();
  std::uint32_t crc = 0xffffffffU;
  for (std::size_t i = 0; i < length; ++i) {
    crc = table.entry[(crc ^ bytes[i]) & 0xffU] ^ (crc >> 8);
  }
  return crc ^ 0xffffffffU;
}

std::string stored_zip(const StoredEntry* entries, int count) {
  std::string archive;
  std::string directory;
  if (count > 0xffff) {
    return "";
  }
  for (int e = 0; e < count; ++e) {
    const StoredEntry& entry = entries[e];
    const std::string name = entry.name;
    if (entry.bytes.size() >= ZIP_LIMIT || name.size() > 0xffff ||
        archive.size() + entry.bytes.size() + 30 + name.size() >= ZIP_LIMIT) {
      return "";
    }
    const std::uint32_t crc =
        zip_crc32(reinterpret_cast<const unsigned char*>(entry.bytes.data()), entry.bytes.size());
    const auto size = static_cast<std::uint32_t>(entry.bytes.size());
    const auto name_length = static_cast<std::uint16_t>(name.size());
    const auto offset = static_cast<std::uint32_t>(archive.size());

    put32(&archive, LOCAL_HEADER_SIGNATURE);
    put_common_header(&archive, crc, size, name_length);
    archive += name;
    archive += entry.bytes;

    put32(&directory, CENTRAL_HEADER_SIGNATURE);
    put16(&directory, ZIP_VERSION);  // version made by: MS-DOS attributes
    put_common_header(&directory, crc, size, name_length);
    put16(&directory, 0);  // comment length
    put16(&directory, 0);  // disk number
    put16(&directory, 0);  // internal attributes
    put32(&directory, 0);  // external attributes
    put32(&directory, offset);
    directory += name;
  }
  if (archive.size() + directory.size() + 22 >= ZIP_LIMIT) {
    return "";
  }
  const auto directory_offset = static_cast<std::uint32_t>(archive.size());
  archive += directory;
  put32(&archive, END_SIGNATURE);
  put16(&archive, 0);  // this disk
  put16(&archive, 0);  // the disk the directory starts on
  put16(&archive, static_cast<std::uint32_t>(count));
  put16(&archive, static_cast<std::uint32_t>(count));
  put32(&archive, static_cast<std::uint32_t>(directory.size()));
  put32(&archive, directory_offset);
  put16(&archive, 0);  // comment length
  return archive;
}
