/*
 * Checks XML in one pass over the bytes, without building a tree. A cursor with small parsing
 * steps moves through the text, and a loop picks the step from the characters at the cursor while
 * a stack holds the names of the elements still open. The stack decides what is allowed: outside
 * the root only white space and markup, inside it text and references too. The first failure stops
 * the check, and its message is handed to the caller.
 */
#include "tests/support/xml_check.h"

#include <cctype>
#include <set>
#include <vector>

namespace {

// A cursor over text it only refers to, so the text must outlive it. The position stays within the
// text or just past its end, and a step that returns false has set the error.
struct Reader {
  const std::string& text;
  std::size_t at = 0;
  std::string error;

  bool fail(const std::string& what) {
    error = what + " at byte " + std::to_string(at);
    return false;
  }
  bool done() const { return at >= text.size(); }
  bool starts(const char* prefix) const {
    return text.compare(at, std::string(prefix).size(), prefix) == 0;
  }
  void skip_space() {
    while (!done() && std::isspace(static_cast<unsigned char>(text[at]))) {
      ++at;
    }
  }
  static bool name_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
  }
  static bool name_char(char c) {
    return name_start(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
  }
  bool name(std::string* result) {
    if (done() || !name_start(text[at])) {
      return fail("a name expected");
    }
    const std::size_t start = at;
    while (!done() && name_char(text[at])) {
      ++at;
    }
    *result = text.substr(start, at - start);
    return true;
  }
  // A reference after '&': &lt; &gt; &amp; &quot; &apos; &#N; &#xH;
  bool reference() {
    const std::size_t end = text.find(';', at);
    // The difference counts the & too, so at most 9 characters may stand before the semicolon,
    // room for the 8 of #x10FFFF. Without the limit a loose & would pair with a semicolon far
    // away.
    if (end == std::string::npos || end - at > 10) {
      return fail("an unterminated reference");
    }
    const std::string body = text.substr(at + 1, end - at - 1);
    static const std::set<std::string> named = {"lt", "gt", "amp", "quot", "apos"};
    bool valid = named.count(body) == 1;
    if (!valid && body.size() > 1 && body[0] == '#') {
      const bool hex = body[1] == 'x';
      // At least one digit must follow: #x has size 2 and fails, #x41 has size 4 and its digits
      // are checked from index 2.
      valid = body.size() > (hex ? 2u : 1u);
      for (std::size_t k = hex ? 2 : 1; k < body.size(); ++k) {
        valid = valid && (hex ? std::isxdigit(static_cast<unsigned char>(body[k]))
                              : std::isdigit(static_cast<unsigned char>(body[k])));
      }
    }
    if (!valid) {
      return fail("an unknown reference &" + body + ";");
    }
    at = end + 1;
    return true;
  }
  // Character data up to the next '<'.
  bool character_data() {
    while (!done() && text[at] != '<') {
      if (text[at] == '&') {
        if (!reference()) {
          return false;
        }
      } else if (text[at] == '>' && at >= 2 && text.compare(at - 2, 2, "]]") == 0) {
        return fail("]]> in text");
      } else {
        ++at;
      }
    }
    return true;
  }
  bool comment() {
    // The first -- after the opening must be the one that begins -->. In a comment ending in --->
    // it comes one byte earlier, so that comment is refused.
    const std::size_t end = text.find("-->", at + 4);
    if (end == std::string::npos || text.find("--", at + 4) < end) {
      return fail("a bad comment");
    }
    at = end + 3;
    return true;
  }
  // A start tag after '<'; sets `empty` for "<name/>".
  bool start_tag(std::string* element, bool* empty) {
    ++at;
    if (!name(element)) {
      return false;
    }
    std::set<std::string> attributes;
    for (;;) {
      const std::size_t before = at;
      skip_space();
      if (done()) {
        return fail("an unterminated tag");
      }
      if (starts("/>")) {
        at += 2;
        *empty = true;
        return true;
      }
      if (text[at] == '>') {
        ++at;
        *empty = false;
        return true;
      }
      // No white space was skipped, as between the two attributes in b="1"c="2".
      if (at == before) {
        return fail("no space before an attribute");
      }
      std::string attribute;
      if (!name(&attribute)) {
        return false;
      }
      if (!attributes.insert(attribute).second) {
        return fail("attribute " + attribute + " repeated");
      }
      skip_space();
      if (done() || text[at] != '=') {
        return fail("= expected after " + attribute);
      }
      ++at;
      skip_space();
      if (done() || (text[at] != '"' && text[at] != '\'')) {
        return fail("a quoted value expected for " + attribute);
      }
      const char quote = text[at++];
      while (!done() && text[at] != quote) {
        if (text[at] == '<') {
          return fail("< in an attribute value");
        }
        if (text[at] == '&') {
          if (!reference()) {
            return false;
          }
        } else {
          ++at;
        }
      }
      if (done()) {
        return fail("an unterminated attribute value");
      }
      ++at;
    }
  }
};

}  // namespace

bool is_well_formed_xml(const std::string& text, std::string* error) {
  Reader reader{text, 0, ""};
  // Looked for at byte 0 only; a declaration after white space or a comment falls to the refusal
  // of <? below.
  if (reader.starts("<?xml")) {
    const std::size_t end = text.find("?>");
    if (end == std::string::npos) {
      *error = "an unterminated declaration";
      return false;
    }
    reader.at = end + 2;
  }
  std::vector<std::string> open;
  bool root_seen = false;
  for (;;) {
    // Only white space is skipped here, so other text outside the root stays under the cursor and
    // fails the test for < below.
    if (open.empty()) {
      reader.skip_space();
      if (reader.done()) {
        break;
      }
    } else if (!reader.character_data()) {
      *error = reader.error;
      return false;
    }
    if (reader.done()) {
      break;
    }
    if (reader.text[reader.at] != '<') {
      *error = "text outside the root at byte " + std::to_string(reader.at);
      return false;
    }
    bool valid = true;
    // Comments must be tested before the general <! case, which is refused.
    if (reader.starts("<!--")) {
      valid = reader.comment();
    } else if (reader.starts("</")) {
      reader.at += 2;
      std::string element;
      valid = reader.name(&element);
      reader.skip_space();
      if (valid && (reader.done() || reader.text[reader.at] != '>')) {
        valid = reader.fail("> expected");
      }
      if (valid && (open.empty() || open.back() != element)) {
        valid = reader.fail("</" + element + "> does not close " +
                            (open.empty() ? std::string("anything") : "<" + open.back() + ">"));
      }
      if (valid) {
        ++reader.at;
        open.pop_back();
      }
    } else if (reader.starts("<!") || reader.starts("<?")) {
      valid = reader.fail("a declaration or instruction");
    } else {
      if (open.empty() && root_seen) {
        valid = reader.fail("a second root element");
      }
      std::string element;
      bool empty = false;
      // After a second root has been found the tag is not parsed, which keeps that error from
      // being overwritten.
      valid = valid && reader.start_tag(&element, &empty);
      if (valid) {
        root_seen = true;
        // An element written as one empty tag has no end tag to wait for, so it does not go on the
        // stack.
        if (!empty) {
          open.push_back(element);
        }
      }
    }
    if (!valid) {
      *error = reader.error;
      return false;
    }
  }
  // The text can run out inside an element, as in <a><b></b>, which leaves a on the stack.
  if (!open.empty()) {
    *error = "<" + open.back() + "> is never closed";
    return false;
  }
  if (!root_seen) {
    *error = "no root element";
    return false;
  }
  return true;
}
