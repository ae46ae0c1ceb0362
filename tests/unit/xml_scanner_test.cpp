// The XML scanner on small documents: the tokens of elements, attributes, entities and CDATA, and
// the refusal of malformed documents and of a document type declaration.
#include "spreadsheet/xml_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The document's tokens as one line each: "<name a=v>", "</name>", "'text'", or the error.
std::vector<std::string> tokens_of(const std::string& xml) {
  std::vector<std::string> lines;
  XmlCursor cursor{};
  // Each call refills this one token, so the cases below read only the fields that belong to its
  // kind.
  XmlToken token;
  std::string error;
  while (true) {
    if (!next_xml_token(xml, &cursor, &token, &error)) {
      // Lines gathered before the refusal stay and the error goes last, which is why the refusal
      // tests look at back().
      lines.push_back("error: " + error);
      return lines;
    }
    switch (token.kind) {
      case XmlTokenKind::finished:
        return lines;
      case XmlTokenKind::start: {
        std::string line = "<" + token.name;
        for (const XmlAttribute& attribute : token.attributes) {
          line += " " + attribute.name + "=" + attribute.value;
        }
        lines.push_back(line + ">");
        break;
      }
      case XmlTokenKind::end:
        lines.push_back("</" + token.name + ">");
        break;
      case XmlTokenKind::text:
        lines.push_back("'" + token.text + "'");
        break;
    }
  }
}

TEST(XmlScanner, ElementsAttributesEntitiesAndCdata) {
  // The declaration and the comment give no token, but the newline between them does, ahead of the
  // root. In t, &#65; and &#x42; are A and B, &#xE7; becomes the UTF-8 bytes C3 A7, and the raw
  // tab comes out as a space. The self-closed c still gives a start and an end.
  const std::string xml =
      "<?xml version=\"1.0\"?>\n<!-- a comment -->"
      "<x:row r='7' t=\"a&amp;b &lt;&#65;&#x42;&#xE7;\tc\"><c/>"
      "<t>R&amp;D &quot;&apos;&gt;</t><t><![CDATA[<not & markup>]]></t></x:row>";
  const std::vector<std::string> expected = {"'\n'",
                                             "<x:row r=7 t=a&b <AB\xC3\xA7 c>",
                                             "<c>",
                                             "</c>",
                                             "<t>",
                                             "'R&D \"'>'",
                                             "</t>",
                                             "<t>",
                                             "'<not & markup>'",
                                             "</t>",
                                             "</x:row>"};
  EXPECT_EQ(tokens_of(xml), expected);
  // Tokens keep their prefix, as x:row does above; this drops it, and leaves a name without one
  // unchanged.
  EXPECT_EQ(xml_local_name("table:table-cell"), "table-cell");
  EXPECT_EQ(xml_local_name("c"), "c");
}

TEST(XmlScanner, MalformedDocumentsAreRefused) {
  struct Case {
    std::string xml;
    std::string error;
  };
  // Bytes count from 0. The stray & is byte 5; closing a while b is open is reported at the name,
  // byte 8, not at the tag's start, 6. An unclosed attribute is reported at the document's end,
  // byte 9.
  const Case cases[] = {
      {"<!DOCTYPE a [<!ENTITY b \"bb\">]><a>&b;</a>",
       "o XML tem uma declaracao de tipo de documento (DTD), que nao e lida (byte 0)"},
      {"<a>&b;</a>", "o XML tem a entidade desconhecida &b; (byte 3)"},
      {"<a>&#0;</a>", "o XML tem a entidade desconhecida &#0; (byte 3)"},
      {"<a>&#xD800;</a>", "o XML tem a entidade desconhecida &#xD800; (byte 3)"},
      {"<a>R & D</a>", "o XML tem um & que nao comeca uma entidade (byte 5)"},
      {"<a><b></a>", "o XML fecha a sem que esteja aberto (byte 8)"},
      {"<a>", "o XML acaba com o elemento a aberto"},
      {"<a x=1/>", "o XML tem um atributo sem aspas no elemento a (byte 5)"},
      {"<a x=\"1/>", "o XML acaba dentro de um atributo (byte 9)"},
      {"<a x/>", "o XML tem um atributo malformado no elemento a (byte 4)"},
      {"<a><!-- open", "o XML acaba antes de fechar --> (byte 3)"},
      {"< a/>", "o XML tem um < sem nome de elemento (byte 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    const std::vector<std::string> lines = tokens_of(c.xml);
    // A document accepted without tokens would give no lines, and back() on an empty vector is
    // undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "error: " + c.error);
  }
  // Nesting past the limit is refused, not followed.
  std::string deep;
  // The <= opens one element more than the limit: at 256, the last of 257 tags starts at byte 768
  // and its name, where the error points, is 769.
  for (std::size_t k = 0; k <= XML_DEPTH_LIMIT; ++k) {
    deep += "<a>";
  }
  EXPECT_EQ(tokens_of(deep).back(),
            "error: o XML tem elementos aninhados a mais de 256 niveis "
            "(byte " +
                std::to_string(3 * XML_DEPTH_LIMIT + 1) + ")");
}

}  // namespace
