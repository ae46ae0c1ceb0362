#pragma once

// The option a mistyped word was meant to be, for a hint beside "argumento desconhecido": a word
// and a name compare without their leading dashes and without regard to ASCII case, so that
// "-h", "help" and "--HELP" all mean "--help".

// The longest word a hint is looked for; beyond it the word is no mistyped option.
inline constexpr int NEAREST_NAME_LONGEST_WORD = 40;

// The index in names[0 .. count - 1] of the name `word` was most likely meant to be, or -1 when
// none stands out. In this order: the one name the word equals; else the one name that begins
// with the word; else the one name nearest to it by letters left out, added, changed or two
// neighbours swapped, when it is near enough for the word's length (none for a word of one or
// two letters, one edit up to five, two beyond). Two candidates alike name none.
int nearest_name(const char* word, const char* const* names, int count);
