#pragma once

// lavra reads one character of standard input after its report and after a table's message, so
// that a console window opened for it stays readable. Where that read would wait with nothing
// said, at a terminal that standard input reads from and standard error shows, a prompt there
// says what it waits for; standard output, which scripts and files keep byte for byte, never
// gets it.

inline constexpr const char* CLOSING_KEY_PROMPT = "Pressione Enter para sair.";

// Writes the prompt on standard error when standard input and standard error are both
// terminals, then reads exactly one character of standard input, whatever its streams are.
void read_closing_key();
