#pragma once

#include <cstdio>
#include <string>

// Whether the console (or the file) that `stream` writes to shows UTF-8 text as letters: on
// Windows always, since a console gets the letters in its own encoding and a redirected stream
// gets UTF-8; elsewhere when the locale of the environment (LC_ALL, LC_CTYPE, LANG, the first
// one set) names UTF-8.
bool shows_utf8_letters(std::FILE* stream);

// A file's text as a planner can read it: visible ASCII as it is, each valid UTF-8 letter as the
// letter when `letters` is true, and every other byte (control bytes, invalid or cut sequences,
// and all bytes outside ASCII when `letters` is false) as \xNN; a space, too, when `letters` is
// false.
std::string readable_text(const char* text, int length, bool letters);

// readable_text between double quotes; `cut` adds "..." before the closing quote, for a text
// that went on.
std::string quoted_text(const char* text, int length, bool cut, bool letters);

// Writes quoted_text to `stream`; on a Windows console, the letters as the console shows them.
void print_quoted_text(std::FILE* stream, const char* text, int length, bool cut, bool letters);

// The system's half of print_quoted_text: writes `length` bytes of text to `stream`; on a Windows
// console with `letters`, through the console's own wide text, so that it shows every letter.
void write_console_text(std::FILE* stream, const char* text, int length, bool letters);
