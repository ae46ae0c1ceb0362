/*
 * Splits XML text into tokens, one per call of next_xml_token, with the whole reading state held
 * in the caller's cursor: the byte offset, the names of the open elements and a flag for an end
 * still owed. The character at the offset decides the path: text goes to read_text and an opening
 * tag to read_attributes, and both hand each & to read_entity. The helpers move the cursor's own
 * offset as they read. Whichever step refuses the document writes the error phrase, and its
 * callers just pass the false on.
 */
#include "spreadsheet/xml_scanner.h"

#include <cstring>

#include "spreadsheet/text_encoding.h"

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Wide on purpose: whatever is not a delimiter counts, so a prefix's colon and the bytes of UTF-8
// letters stay in the name.
bool is_name_char(char c) {
  return !is_space(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'' &&
         c != '\0';
}

std::string at_offset(std::size_t at) {
  return " (byte " + std::to_string(at) + ")";
}

// The entity at xml[at] ('&'), appended to text; at moves past its ';'.
bool read_entity(const std::string& xml, std::size_t* at, std::string* text, std::string* error) {
  const std::size_t end = xml.find(';', *at);
  // The distance from & to ; is at most 12, so a stray & is refused instead of pairing with a ;
  // far ahead. The longest plain forms fit: in &#x10FFFF; the distance is 9.
  if (end == std::string::npos || end - *at > 12) {
    *error = "o XML tem um & que nao comeca uma entidade" + at_offset(*at);
    return false;
  }
  const std::string name = xml.substr(*at + 1, end - *at - 1);
  static const char* const NAMES[][2] = {
      {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}};
  for (const auto& entity : NAMES) {
    if (name == entity[0]) {
      *text += entity[1];
      *at = end + 1;
      return true;
    }
  }
  if (name.size() >= 2 && name[0] == '#') {
    // Only a lowercase x marks hexadecimal. With &#x41; the digits are "41" and the code is 4 * 16
    // + 1 = 65, the letter A.
    const bool hexadecimal = name[1] == 'x';
    const std::string digits = name.substr(hexadecimal ? 2 : 1);
    unsigned long code = 0;
    // Without this, &#x; would pass the loop untouched as a valid number.
    bool valid = !digits.empty();
    for (const char c : digits) {
      const char* const set = hexadecimal ? "0123456789abcdefABCDEF" : "0123456789";
      valid = valid && std::strchr(set, c) != nullptr;
      if (!valid) {
        break;
      }
      // Setting bit 0x20 lowers a letter's case, so F and f both give 15.
      const unsigned long digit = c <= '9' ? static_cast<unsigned long>(c - '0')
                                           : static_cast<unsigned long>((c | 0x20) - 'a' + 10);
      code = code * (hexadecimal ? 16 : 10) + digit;
    }
    // No NUL, no surrogate, nothing past the last code point.
    if (valid && code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
      append_utf8(static_cast<unsigned int>(code), text);
      *at = end + 1;
      return true;
    }
  }
  *error = "o XML tem a entidade desconhecida &" + name + ";" + at_offset(*at);
  return false;
}

// Entered on a character other than <, and stops before the next < or at the end of the document.
// Comments and CDATA sections also start with <, so one run of text can arrive as several tokens:
// a<!--x-->b gives "a", then "b".
bool read_text(const std::string& xml, XmlCursor* cursor, XmlToken* token, std::string* error) {
  token->kind = XmlTokenKind::text;
  while (cursor->at < xml.size() && xml[cursor->at] != '<') {
    if (xml[cursor->at] == '&') {
      if (!read_entity(xml, &cursor->at, &token->text, error)) {
        return false;
      }
    } else {
      token->text += xml[cursor->at++];
    }
  }
  return true;
}

// Starts just after the element's name and, on success, leaves the cursor past the closing > or
// />.
bool read_attributes(const std::string& xml, XmlCursor* cursor, XmlToken* token,
                     std::string* error) {
  std::size_t& at = cursor->at;
  while (true) {
    while (at < xml.size() && is_space(xml[at])) {
      ++at;
    }
    if (at < xml.size() && xml[at] == '>') {
      ++at;
      return true;
    }
    if (at + 1 < xml.size() && xml[at] == '/' && xml[at + 1] == '>') {
      at += 2;
      // A tag like <c/> has to give two tokens: this call gives the start, and the flag makes the
      // next call give the end.
      cursor->empty_pending = true;
      return true;
    }
    const std::size_t name_start = at;
    while (at < xml.size() && is_name_char(xml[at])) {
      ++at;
    }
    XmlAttribute attribute{xml.substr(name_start, at - name_start), ""};
    while (at < xml.size() && is_space(xml[at])) {
      ++at;
    }
    // A stray character such as a lone / also lands here, since it leaves the name empty.
    if (attribute.name.empty() || at + 1 >= xml.size() || xml[at] != '=') {
      *error = "o XML tem um atributo malformado no elemento " + token->name + at_offset(at);
      return false;
    }
    ++at;
    while (at < xml.size() && is_space(xml[at])) {
      ++at;
    }
    const char quote = at < xml.size() ? xml[at] : '\0';
    if (quote != '"' && quote != '\'') {
      *error = "o XML tem um atributo sem aspas no elemento " + token->name + at_offset(at);
      return false;
    }
    ++at;
    // Only the quote that opened the value closes it, so the other kind may stand inside.
    while (at < xml.size() && xml[at] != quote) {
      if (xml[at] == '<') {
        *error = "o XML tem um < dentro de um atributo" + at_offset(at);
        return false;
      }
      if (xml[at] == '&') {
        if (!read_entity(xml, &at, &attribute.value, error)) {
          return false;
        }
      } else {
        // An attribute's tab and line breaks are read as spaces; &#9; and &#10; stay as written.
        attribute.value += is_space(xml[at]) ? ' ' : xml[at];
        ++at;
      }
    }
    if (at >= xml.size()) {
      *error = "o XML acaba dentro de um atributo" + at_offset(at);
      return false;
    }
    ++at;
    token->attributes.push_back(attribute);
  }
}

// Passes over what ends at `terminator`, or refuses the document as cut short.
bool skip_past(const std::string& xml, std::size_t* at, const char* terminator,
               std::string* error) {
  const std::size_t end = xml.find(terminator, *at);
  if (end == std::string::npos) {
    *error = "o XML acaba antes de fechar " + std::string(terminator) + at_offset(*at);
    return false;
  }
  *at = end + std::strlen(terminator);
  return true;
}

}  // namespace

bool next_xml_token(const std::string& xml, XmlCursor* cursor, XmlToken* token,
                    std::string* error) {
  // The helpers append to these fields, so a token reused between calls must be emptied first.
  token->name.clear();
  token->attributes.clear();
  token->text.clear();
  if (cursor->empty_pending) {
    cursor->empty_pending = false;
    token->kind = XmlTokenKind::end;
    // The stack cannot be empty here: the flag is set only by read_attributes, and the start that
    // called it then pushed its name.
    token->name = cursor->open.back();
    cursor->open.pop_back();
    return true;
  }
  std::size_t& at = cursor->at;
  while (true) {
    if (at >= xml.size()) {
      if (!cursor->open.empty()) {
        *error = "o XML acaba com o elemento " + cursor->open.back() + " aberto";
        return false;
      }
      // The cursor does not move, so further calls give finished again.
      token->kind = XmlTokenKind::finished;
      return true;
    }
    if (xml[at] != '<') {
      return read_text(xml, cursor, token, error);
    }
    // Comments and CDATA sections also begin with <!, so both must be tested before the branch
    // that refuses every other <!. Near the end of the document compare sees a shorter piece and
    // simply does not match.
    if (xml.compare(at, 4, "<!--") == 0) {
      if (!skip_past(xml, &at, "-->", error)) {
        return false;
      }
    } else if (xml.compare(at, 2, "<?") == 0) {
      if (!skip_past(xml, &at, "?>", error)) {
        return false;
      }
    } else if (xml.compare(at, 9, "<![CDATA[") == 0) {
      const std::size_t start = at + 9;
      if (!skip_past(xml, &at, "]]>", error)) {
        return false;
      }
      token->kind = XmlTokenKind::text;
      // The offset is now past the three characters of the terminator. For <![CDATA[ab]]> at 0,
      // start is 9 and the offset 14, so 14 - 3 - 9 = 2 characters are kept. Entities inside stay
      // as written.
      token->text = xml.substr(start, at - 3 - start);
      return true;
    } else if (xml.compare(at, 2, "<!") == 0) {
      *error =
          "o XML tem uma declaracao de tipo de documento (DTD), que nao e lida" + at_offset(at);
      return false;
    } else {
      break;
    }
  }
  const bool closing = at + 1 < xml.size() && xml[at + 1] == '/';
  at += closing ? 2 : 1;
  const std::size_t name_start = at;
  while (at < xml.size() && is_name_char(xml[at])) {
    ++at;
  }
  token->name = xml.substr(name_start, at - name_start);
  if (token->name.empty()) {
    *error = "o XML tem um < sem nome de elemento" + at_offset(name_start);
    return false;
  }
  if (closing) {
    while (at < xml.size() && is_space(xml[at])) {
      ++at;
    }
    if (at >= xml.size() || xml[at] != '>') {
      *error = "o XML tem um fechamento malformado de " + token->name + at_offset(at);
      return false;
    }
    ++at;
    // Names are compared with their prefix, and only the innermost open element may close.
    if (cursor->open.empty() || cursor->open.back() != token->name) {
      *error = "o XML fecha " + token->name + " sem que esteja aberto" + at_offset(name_start);
      return false;
    }
    cursor->open.pop_back();
    token->kind = XmlTokenKind::end;
    return true;
  }
  // Tested before the push: 256 elements may be open at once, and one more is refused, even an
  // empty one.
  if (cursor->open.size() == XML_DEPTH_LIMIT) {
    *error = "o XML tem elementos aninhados a mais de " + std::to_string(XML_DEPTH_LIMIT) +
             " niveis" + at_offset(name_start);
    return false;
  }
  token->kind = XmlTokenKind::start;
  if (!read_attributes(xml, cursor, token, error)) {
    return false;
  }
  cursor->open.push_back(token->name);
  return true;
}

// The pointer is into the token, so it is good only until the token is changed, as by the next
// next_xml_token call. If a name is repeated, the first one wins.
const std::string* xml_attribute(const XmlToken& token, const char* name) {
  for (const XmlAttribute& attribute : token.attributes) {
    if (attribute.name == name) {
      return &attribute.value;
    }
  }
  return nullptr;
}

// Cuts at the first colon; a name without one comes back whole.
std::string xml_local_name(const std::string& name) {
  const std::size_t colon = name.find(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}
