#pragma once

#include <string>

// Whether text is a well-formed XML document, as far as a chart needs: an optional XML
// declaration, one root element, every element closed in order, attribute values quoted and
// names not repeated within an element, only the predefined and numeric character references,
// no '<' or '&' loose in text or attributes. Comments are allowed; DTDs, CDATA and processing
// instructions other than the declaration are not (the charts have none). On failure `error`
// says what and where.
bool is_well_formed_xml(const std::string& text, std::string* error);
