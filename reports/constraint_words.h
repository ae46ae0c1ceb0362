#pragma once

#include <string>

// The options the constraints leave each mine (allowed[i * m + j] != 0 where mine i may take
// option j), in words: "mina 2 fixada na opcao 5; mina 3 sem a opcao 1; mina 4 sem as opcoes 0,
// 2", mines counted from 1 and options from 0, as lavra prints them, and nothing of a mine that
// may take every option. Empty when no mine is constrained, or `allowed` is nullptr (no
// constraints). With `accents` the words are spelt
// as a page writes them ("opção", "opções"); without, in the console's ASCII.
std::string constraint_words(const unsigned char* allowed, int n, int m, bool accents);
