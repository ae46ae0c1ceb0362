#pragma once

#include "data/table_reader.h"
#include "platform/input_file.h"

// What a planner needs beside a table's error message to mend the file, on standard error: the
// message itself stays as it is wherever the program prints it.

// After a table could not be opened: the folder where it was looked for and the files there whose
// names differ from it only in case, accents or extension ("Producao.txt", "produção.txt",
// "producao.csv", "producao.txt.txt"); or, when an entry of that name is there, why it was
// refused (closed to the user, a folder, a FIFO, a link to nothing).
void explain_open_failure(const char* path, InputRefusal refusal);

// After a table could not be read: for a table that ends early, how many numbers it holds, on
// how many lines, and what shape that suggests or which line lacks a number; for a word that is
// not a number (or a number beyond the limit, or a failed read), the mine and option it would have
// been and its line and column in the file, with the word as the planner wrote it; and for a word
// of a spreadsheet's separated line, the converter, or for a word of a header naming the columns
// above lines of numbers, that the header is to be deleted.
void explain_read_failure(const char* path, int rows, int cols, const TableReadResult& result);
