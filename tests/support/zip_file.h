#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Zip files made in memory for the tests: each entry stored or deflated, with its CRC; and the
// places in the file where a test damages one.

struct ZipPart {
  std::string name;
  std::string content;
  bool deflated = true;
};

inline void put_little_endian(std::string* bytes, std::uint32_t value, int length) {
  for (int k = 0; k < length; ++k) {
    *bytes += static_cast<char>((value >> (8 * k)) & 0xFF);
  }
}

// The raw deflate stream of the text, as zip stores it.
inline std::string deflated(const std::string& text) {
  z_stream stream;
  std::memset(&stream, 0, sizeof stream);
  deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A zip file of the parts. `declared_sizes`, when given, replaces each entry's uncompressed size
// in the directory (a size that lies, as a zip bomb's does).
inline std::string zip_file(const std::vector<ZipPart>& parts,
                            const std::vector<std::uint32_t>& declared_sizes = {}) {
  std::string bytes;
  std::string directory;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const ZipPart& part = parts[k];
    const std::string data = part.deflated ? deflated(part.content) : part.content;
    const auto crc = static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(part.content.data()),
              static_cast<uInt>(part.content.size())));
    const auto size = k < declared_sizes.size() ? declared_sizes[k]
                                                : static_cast<std::uint32_t>(part.content.size());
    const auto offset = static_cast<std::uint32_t>(bytes.size());
    const std::uint32_t method = part.deflated ? 8 : 0;
    std::string common;
    put_little_endian(&common, 20, 2);  // version needed
    put_little_endian(&common, 0, 2);   // flags
    put_little_endian(&common, method, 2);
    put_little_endian(&common, 0, 4);  // time and date
    put_little_endian(&common, crc, 4);
    put_little_endian(&common, static_cast<std::uint32_t>(data.size()), 4);
    put_little_endian(&common, size, 4);
    put_little_endian(&common, static_cast<std::uint32_t>(part.name.size()), 2);
    put_little_endian(&common, 0, 2);  // extra field
    put_little_endian(&bytes, 0x04034b50, 4);
    bytes += common + part.name + data;
    put_little_endian(&directory, 0x02014b50, 4);
    put_little_endian(&directory, 20, 2);  // version made by
    directory += common;
    put_little_endian(&directory, 0, 2);  // comment
    put_little_endian(&directory, 0, 2);  // disk
    put_little_endian(&directory, 0, 2);  // internal attributes
    put_little_endian(&directory, 0, 4);  // external attributes
    put_little_endian(&directory, offset, 4);
    directory += part.name;
  }
  const auto directory_offset = static_cast<std::uint32_t>(bytes.size());
  bytes += directory;
  put_little_endian(&bytes, 0x06054b50, 4);
  put_little_endian(&bytes, 0, 4);  // disks
  put_little_endian(&bytes, static_cast<std::uint32_t>(parts.size()), 2);
  put_little_endian(&bytes, static_cast<std::uint32_t>(parts.size()), 2);
  put_little_endian(&bytes, static_cast<std::uint32_t>(directory.size()), 4);
  put_little_endian(&bytes, directory_offset, 4);
  put_little_endian(&bytes, 0, 2);  // comment
  return bytes;
}

// The offset of the first entry's data: after its 30-byte local header and its name.
inline std::size_t first_data_offset(const std::vector<ZipPart>& parts) {
  return 30 + parts[0].name.size();
}
