/*
 * Every step works on offsets into one in-memory string. The directory is reached from the back of
 * the file: the end record is searched for backwards, it gives the directory's offset and entry
 * count, and each directory entry gives the offset of a local header. Reading an entry starts from
 * such a ZipEntry, finds its data behind the local header, copies or inflates it, and accepts it
 * only if the CRC agrees. Offsets from the file pass through inside() before little_endian() reads
 * there, since the latter checks no bounds.
 */
#include "archive/zip_reader.h"

#include <zlib.h>

#include <cstring>

namespace {

constexpr std::uint32_t END_SIGNATURE = 0x06054b50;
constexpr std::uint32_t CENTRAL_SIGNATURE = 0x02014b50;
constexpr std::uint32_t LOCAL_SIGNATURE = 0x04034b50;
// Sizes of the fixed parts only; names, extra fields and comments of varying length follow them.
constexpr std::size_t END_SIZE = 22;
constexpr std::size_t CENTRAL_SIZE = 46;
constexpr std::size_t LOCAL_SIZE = 30;
// The end record is followed by a comment of at most 65535 bytes.
constexpr std::size_t END_SEARCH = END_SIZE + 0xFFFF;

// Starts at the last, most significant byte: 50 4B 05 06 gives 0x06054b50. The length is at most
// 4, and the caller makes sure the range exists. Without the unsigned char cast, a byte of 0x80 or
// more could be sign-extended and spoil the higher bits.
std::uint32_t little_endian(const std::string& bytes, std::size_t at, int length) {
  std::uint32_t value = 0;
  for (int k = length - 1; k >= 0; --k) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  }
  return value;
}

// Whether [at, at + length) lies inside the bytes, without overflowing.
bool inside(const std::string& bytes, std::uint64_t at, std::uint64_t length) {
  // The subtraction runs only once at is known not to pass the size. With 100 bytes, at 90 and
  // length 0xFFFFFFFF, the length is compared with 10 and refused, where at + length could wrap in
  // 32 bits.
  return at <= bytes.size() && length <= bytes.size() - at;
}

bool inflate_entry(const std::string& bytes, std::size_t start, const ZipEntry& entry,
                   std::string* content, std::string* error) {
  z_stream stream;
  // Zeroed allocator fields make zlib use its own default allocation functions.
  std::memset(&stream, 0, sizeof stream);
  // Negative window bits: a raw deflate stream, as zip stores it, without zlib's header.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
    *error = "nao ha memoria para descompactar o zip";
    return false;
  }
  content->assign(static_cast<std::size_t>(entry.size), '\0');
  // One byte more than the directory gives, so that a stream holding more is seen to.
  char extra = 0;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + start));
  stream.avail_in = static_cast<uInt>(entry.compressed_size);
  stream.next_out = reinterpret_cast<Bytef*>(content->data());
  stream.avail_out = static_cast<uInt>(entry.size);
  int status = inflate(&stream, Z_FINISH);
  // The output is full but input remains: either just the end of the stream is left, or more data.
  // One spare byte tells them apart: for a size of 5, the total stays 5 in the first case and
  // becomes 6 in the second.
  if ((status == Z_OK || status == Z_BUF_ERROR) && stream.avail_out == 0 && stream.avail_in > 0) {
    stream.next_out = reinterpret_cast<Bytef*>(&extra);
    stream.avail_out = 1;
    status = inflate(&stream, Z_FINISH);
  }
  // Counts the output of both inflate calls.
  const std::uint64_t produced = stream.total_out;
  inflateEnd(&stream);
  if (status == Z_STREAM_END && produced == entry.size) {
    return true;
  }
  // A stream with far more data stops after the spare byte without reaching its end, so the count
  // is tested before the status is taken to mean a cut stream.
  if (status == Z_STREAM_END || produced > entry.size) {
    *error = "a entrada " + entry.name +
             " do zip descompacta para um tamanho diferente do que "
             "o zip diz";
  } else if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
    *error = "a entrada " + entry.name + " do zip esta danificada (dados compactados invalidos)";
  } else {
    *error = "a entrada " + entry.name +
             " do zip esta cortada (os dados compactados acabam "
             "antes do fim)";
  }
  return false;
}

}  // namespace

bool is_zip(const std::string& bytes) {
  // A string shorter than four bytes compares unequal, so it needs no length test.
  return bytes.compare(0, 4, ZIP_MAGIC, 4) == 0;
}

bool read_zip_entries(const std::string& bytes, std::vector<ZipEntry>* entries,
                      std::string* error) {
  entries->clear();
  if (bytes.size() < END_SIZE) {
    *error = "o zip esta cortado: nao tem o diretorio central";
    return false;
  }
  std::size_t end = bytes.size() - END_SIZE;
  // For 100000 bytes the search runs from 99978 down to 34443, the 65535 steps a longest comment
  // allows.
  const std::size_t lowest = bytes.size() > END_SEARCH ? bytes.size() - END_SEARCH : 0;
  while (little_endian(bytes, end, 4) != END_SIGNATURE) {
    if (end == lowest) {
      *error = "o zip esta cortado ou danificado: nao tem o diretorio central";
      return false;
    }
    --end;
  }
  const std::uint32_t count = little_endian(bytes, end + 10, 2);
  const std::uint32_t directory_size = little_endian(bytes, end + 12, 4);
  const std::uint32_t directory = little_endian(bytes, end + 16, 4);
  // All ones mark a value kept in the ZIP64 records. This comes before the count limit, which
  // would otherwise refuse 65535 with the wrong message.
  if (count == 0xFFFF || directory == 0xFFFFFFFF) {
    *error = "o zip esta no formato ZIP64, que nao e lido aqui";
    return false;
  }
  if (count > ZIP_ENTRY_COUNT_LIMIT) {
    *error = "o zip tem " + std::to_string(count) + " entradas; uma planilha tem poucas";
    return false;
  }
  if (!inside(bytes, directory, directory_size)) {
    *error = "o zip esta cortado ou danificado: o diretorio central fica fora do arquivo";
    return false;
  }
  std::size_t at = directory;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (!inside(bytes, at, CENTRAL_SIZE) || little_endian(bytes, at, 4) != CENTRAL_SIGNATURE) {
      *error = "o zip esta danificado: o diretorio central tem uma entrada invalida";
      return false;
    }
    ZipEntry entry;
    const std::uint32_t flags = little_endian(bytes, at + 8, 2);
    entry.encrypted = (flags & 1u) != 0;
    entry.method = static_cast<int>(little_endian(bytes, at + 10, 2));
    entry.crc = little_endian(bytes, at + 16, 4);
    entry.compressed_size = little_endian(bytes, at + 20, 4);
    entry.size = little_endian(bytes, at + 24, 4);
    const std::uint32_t name_length = little_endian(bytes, at + 28, 2);
    const std::uint32_t extra_length = little_endian(bytes, at + 30, 2);
    const std::uint32_t comment_length = little_endian(bytes, at + 32, 2);
    entry.local_header = little_endian(bytes, at + 42, 4);
    // Only the name is read, so only it is checked here; an extra field or comment running past
    // the end is caught by the next entry's check.
    if (!inside(bytes, at + CENTRAL_SIZE, name_length)) {
      *error = "o zip esta danificado: o diretorio central tem uma entrada invalida";
      return false;
    }
    entry.name = bytes.substr(at + CENTRAL_SIZE, name_length);
    if (entry.compressed_size == 0xFFFFFFFF || entry.size == 0xFFFFFFFF ||
        entry.local_header == 0xFFFFFFFF) {
      *error = "o zip esta no formato ZIP64, que nao e lido aqui";
      return false;
    }
    entries->push_back(entry);
    at += CENTRAL_SIZE + name_length + extra_length + comment_length;
  }
  return true;
}

int find_zip_entry(const std::vector<ZipEntry>& entries, const char* name) {
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // Of entries with the same name, the first is found.
    if (entries[k].name == name) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

bool read_zip_entry(const std::string& bytes, const ZipEntry& entry, std::uint64_t limit,
                    std::string* content, std::string* error) {
  // The content stays empty on every refusal.
  content->clear();
  if (entry.encrypted) {
    *error = "a entrada " + entry.name + " do zip esta protegida por senha";
    return false;
  }
  if (entry.method != 0 && entry.method != 8) {
    *error = "a entrada " + entry.name + " do zip usa o metodo de compressao " +
             std::to_string(entry.method) + ", que nao e lido aqui (so guardado e deflate)";
    return false;
  }
  // Refused before inflate_entry allocates the whole claimed size.
  if (entry.size > limit) {
    *error = "a entrada " + entry.name + " do zip diz ter " + std::to_string(entry.size) +
             " bytes descompactada, mais que o limite de " + std::to_string(limit) + " bytes";
    return false;
  }
  if (!inside(bytes, entry.local_header, LOCAL_SIZE) ||
      little_endian(bytes, static_cast<std::size_t>(entry.local_header), 4) != LOCAL_SIGNATURE) {
    *error = "o zip esta danificado: a entrada " + entry.name + " nao esta onde o diretorio diz";
    return false;
  }
  const auto local = static_cast<std::size_t>(entry.local_header);
  // The local header has its own name and extra lengths, which may differ from the directory's.
  // With a header at 0, a name of 8 and an extra field of 28, the data starts at 66.
  const std::uint64_t start = local + LOCAL_SIZE + little_endian(bytes, local + 26, 2) +
                              little_endian(bytes, local + 28, 2);
  if (!inside(bytes, start, entry.compressed_size)) {
    *error = "o zip esta cortado: a entrada " + entry.name + " passa do fim do arquivo";
    return false;
  }
  if (entry.method == 0) {
    // Equal sizes also keep the copy in range, as the check above covered compressed_size.
    if (entry.compressed_size != entry.size) {
      *error = "o zip esta danificado: a entrada guardada " + entry.name +
               " tem dois tamanhos diferentes";
      return false;
    }
    content->assign(bytes, static_cast<std::size_t>(start), static_cast<std::size_t>(entry.size));
  } else if (!inflate_entry(bytes, static_cast<std::size_t>(start), entry, content, error)) {
    content->clear();
    return false;
  }
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(content->data()),
                          static_cast<uInt>(content->size()));
  if (crc != entry.crc) {
    *error = "a entrada " + entry.name + " do zip esta danificada (o CRC nao confere)";
    content->clear();
    return false;
  }
  return true;
}
