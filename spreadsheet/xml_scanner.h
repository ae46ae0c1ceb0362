#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A small reader of the XML that spreadsheets are saved in: elements with their attributes, text
// with its entities and CDATA sections made plain; comments and processing instructions passed
// over. A document type declaration is refused, so that no entity of one can grow the text.

enum class XmlTokenKind {
  start,     // an element opens: name and attributes; an empty element also gives its end
  end,       // an element closes: name
  text,      // text between elements, entities replaced; whitespace included
  finished,  // the document ended with every element closed
};

struct XmlAttribute {
  std::string name;  // as written, with its prefix: "office:value-type"
  std::string value;
};

struct XmlToken {
  XmlTokenKind kind;
  std::string name;
  std::vector<XmlAttribute> attributes;
  std::string text;
};

// Where the reading stands in a document.
struct XmlCursor {
  std::size_t at;
  std::vector<std::string> open;  // the elements opened and not yet closed
  bool empty_pending;             // the last start was of an empty element: its end comes next
};

// Elements nest at most this deep; the sheets' own go about six deep.
inline constexpr std::size_t XML_DEPTH_LIMIT = 256;

// The next token of `xml` from the cursor, which starts as XmlCursor{}. On malformed XML returns
// false with one Portuguese phrase naming the byte offset where it was found.
bool next_xml_token(const std::string& xml, XmlCursor* cursor, XmlToken* token, std::string* error);

// The value of the attribute of that name, as written, or nullptr.
const std::string* xml_attribute(const XmlToken& token, const char* name);

// The name without its namespace prefix: "x:row" is "row".
std::string xml_local_name(const std::string& name);
