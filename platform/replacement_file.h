#pragma once

#include <cstdio>
#include <string>

// An output written beside its final name, to be renamed over it only when complete: a run that
// fails half way (a full disk, say) leaves the old file whole.
struct ReplacementFile {
  std::FILE* stream;      // nullptr once closed
  std::string temporary;  // the new file's name; empty when there is none
};

// Creates a new file beside `path`, named PATH.SUFFIX-PROCESS-N, exclusively (never an existing
// entry, never through a link planted under that name), open for writing and reading with
// `mode` ("w+" or "w+b"). False, with nothing left behind, when the folder takes no new file.
bool create_replacement(const char* path, const char* suffix, const char* mode,
                        ReplacementFile* file);

// Flushes the stream, has the system put it on the disk, and closes it; false when anything
// written did not all reach the disk.
bool close_replacement(ReplacementFile* file);

// Closes the stream if it is open and removes the new file.
void discard_replacement(ReplacementFile* file);

// Renames `from` over `to` in one step, replacing what `to` names (a link itself, not its
// target), with the rename on the disk before it returns.
bool rename_over(const char* from, const char* to);

// The name of the attempt-th candidate for a new file beside `path`.
std::string replacement_name(const char* path, const char* suffix, unsigned long process,
                             int attempt);
