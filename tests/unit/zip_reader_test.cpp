// The zip reader on zip files made in memory: stored and deflated entries read back, and each
// kind of damaged or lying file refused with its reason.
#include "archive/zip_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/zip_file.h"

namespace {

// A text that deflates well, so that a cut or a flipped byte lands inside the stream.
std::string long_text() {
  std::string text;
  // The text comes to 55301 bytes, which puts it between the false sizes of 1000 and 1000000
  // declared in the damaged cases below.
  for (int k = 0; k < 2000; ++k) {
    text += "<c r=\"A" + std::to_string(k) + "\"><v>" + std::to_string(k * 7) + "</v></c>";
  }
  return text;
}

TEST(ZipReader, StoredAndDeflatedEntriesReadBack) {
  const std::vector<ZipPart> parts = {{"mimetype", "application/x", false},
                                      {"xl/workbook.xml", long_text(), true},
                                      {"empty", "", true},
                                      {"empty-stored", "", false}};
  const std::string bytes = zip_file(parts);
  ASSERT_TRUE(is_zip(bytes));
  std::vector<ZipEntry> entries;
  std::string error;
  ASSERT_TRUE(read_zip_entries(bytes, &entries, &error)) << error;
  ASSERT_EQ(entries.size(), parts.size());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    SCOPED_TRACE(parts[k].name);
    // The index found is the entry's place in the directory, which keeps the order of the parts.
    EXPECT_EQ(find_zip_entry(entries, parts[k].name.c_str()), static_cast<int>(k));
    // Starting from a non-empty string shows that the read replaces the content rather than
    // appending to it, which matters most for the two empty entries.
    std::string content = "left over";
    ASSERT_TRUE(read_zip_entry(bytes, entries[k], ZIP_ENTRY_LIMIT, &content, &error)) << error;
    EXPECT_EQ(content, parts[k].content);
  }
  // A name must match whole: the start of xl/workbook.xml finds nothing.
  EXPECT_EQ(find_zip_entry(entries, "xl/workbook"), -1);
  EXPECT_FALSE(is_zip("PK\x05\x06"));
}

TEST(ZipReader, DamagedFilesAreRefusedWithTheirReason) {
  const std::vector<ZipPart> parts = {{"content.xml", long_text(), true}};
  const std::string good = zip_file(parts);
  const std::size_t data = first_data_offset(parts);
  // With a single part, the last central header signature is the only real one; searching from the
  // end keeps a chance match in the deflated bytes from being taken for it.
  const std::size_t directory = good.rfind(std::string("PK\x01\x02", 4));
  struct Case {
    const char* name;
    std::string bytes;
    std::string refusal;  // the start of the message
  };
  std::string flipped = good;
  // The damage may show as a broken stream, a wrong size or a wrong CRC, so its case below checks
  // only the start of the message.
  flipped[data + 40] = static_cast<char>(flipped[data + 40] ^ 0x55);
  std::string bad_crc = good;
  // Offset 16 of the central header holds the CRC. The stream stays intact, so only the final
  // comparison can fail.
  bad_crc[directory + 16] = static_cast<char>(bad_crc[directory + 16] ^ 1);
  std::string truncated_stream = good;
  // The directory says the stream is half as long as it is: it ends before its last block.
  const std::uint32_t half = static_cast<std::uint32_t>((directory - data) / 2);
  for (int k = 0; k < 4; ++k) {
    // The compressed size at offset 20 is little-endian: a half of 0x1234 is written as 34 12 00
    // 00.
    truncated_stream[directory + 20 + static_cast<std::size_t>(k)] =
        static_cast<char>((half >> (8 * k)) & 0xFF);
  }
  std::string encrypted = good;
  // Bit 0 of the flags at offset 8 marks an encrypted entry.
  encrypted[directory + 8] = 1;
  std::string imploded = good;
  imploded[directory + 10] = 6;
  std::string moved = good;
  // This alters the low byte of the local header's offset, so the directory points to a place
  // where no local header starts.
  moved[directory + 42] = 5;
  // The extra list given to zip_file sets the inflated size declared for the entry: 1000 is less
  // than the text holds, 1000000 more, and 2 disagrees with the three stored bytes of abc.
  const Case cases[] = {
      {"a file cut before its directory", good.substr(0, good.size() / 2),
       "o zip esta cortado ou danificado: nao tem o diretorio central"},
      {"a file too short for a directory", "PK\x03\x04", "o zip esta cortado: nao tem o diretorio"},
      {"a flipped byte inside the stream", flipped, "a entrada content.xml do zip "},
      {"a CRC that does not match", bad_crc,
       "a entrada content.xml do zip esta danificada (o CRC nao confere)"},
      {"a deflated stream cut short", truncated_stream,
       "a entrada content.xml do zip esta cortada (os dados compactados acabam antes do fim)"},
      {"more inflated than the directory says, as a zip bomb", zip_file(parts, {1000}),
       "a entrada content.xml do zip descompacta para um tamanho diferente"},
      {"less inflated than the directory says", zip_file(parts, {1000000}),
       "a entrada content.xml do zip "},
      {"a size past the limit", zip_file(parts, {0x7FFFFFFF}),
       "a entrada content.xml do zip diz ter 2147483647 bytes descompactada, mais que o limite"},
      {"a stored entry whose two sizes differ", zip_file({{"content.xml", "abc", false}}, {2}),
       "o zip esta danificado: a entrada guardada content.xml tem dois tamanhos diferentes"},
      {"an encrypted entry", encrypted, "a entrada content.xml do zip esta protegida por senha"},
      {"another method", imploded, "a entrada content.xml do zip usa o metodo de compressao 6"},
      {"a local header that is not there", moved,
       "o zip esta danificado: a entrada content.xml nao esta onde o diretorio diz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ZipEntry> entries;
    std::string error;
    std::string content;
    // Either step may refuse the file. The && keeps at(0) from running when the directory was not
    // read, since entries may then be empty.
    const bool read = read_zip_entries(c.bytes, &entries, &error) &&
                      read_zip_entry(c.bytes, entries.at(0), ZIP_ENTRY_LIMIT, &content, &error);
    EXPECT_FALSE(read);
    EXPECT_EQ(error.substr(0, c.refusal.size()), c.refusal) << error;
    // A refused entry must leave no partly inflated bytes behind, even when the fault shows only
    // at the CRC.
    EXPECT_EQ(content, "");
  }
}

}  // namespace
