#pragma once

#include <cstdio>

#include "platform/replacement_file.h"
#include "programs/exato/arguments.h"

// The files a run of lavra-exato writes. Another output is one more kind here and one more line
// in output_files.cpp's list of paths.
enum OutputKind { CHART_OUTPUT, PAGE_OUTPUT, WORKBOOK_OUTPUT, OUTPUT_KINDS };

struct OutputFiles {
  const char* paths[OUTPUT_KINDS];      // nullptr: not asked for
  ReplacementFile files[OUTPUT_KINDS];  // each written beside its path until complete
};

// The outputs the arguments ask for, none of them opened yet.
OutputFiles requested_outputs(const ExactArguments& arguments);

// False, with its message on standard error, when an output is a file the run reads (a table,
// an export, a report; by identity, whatever the spelling or link), another output, or an
// existing entry that is not a regular file.
bool outputs_allowed(const OutputFiles& outputs, const ExactArguments& arguments);

// Creates each output's new file beside its path, so that a folder that cannot be written is
// told before any search. False, with its message, when one cannot be.
bool open_outputs(OutputFiles* outputs);

// The stream an output is written to, or nullptr when it was not asked for.
std::FILE* output_stream(const OutputFiles& outputs, OutputKind kind);

// Puts each complete output in its place, or, when the run did not complete them, removes the
// new files and leaves the old ones as they were; then says on standard error which files were
// written. False when an output asked for was not written.
bool finish_outputs(OutputFiles* outputs, bool complete);
