#pragma once

#include <string>

// Text as the character data or an attribute value of an XML part: the five reserved characters
// escaped, and every byte that would leave the part ill-formed (a control character, a byte that
// is not part of a well-formed UTF-8 character) written as \xNN, so that a file's name of any
// bytes still gives a workbook that opens.
std::string xml_text(const std::string& text);
