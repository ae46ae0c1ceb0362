/*
 * Settles which files a run may write and puts its chart, page and workbook in place without
 * losing what was there before. The paths come from the arguments, are checked against the inputs
 * and against one another, and then each gets a new file whose stream the caller fills. The last
 * step renames each new file over its final name or discards it. The calls need that order: the
 * checks judge what exists on disk before anything is created, and OutputFiles carries the state
 * from one call to the next.
 */
#include "programs/exato/output_files.h"

#include <cstdio>
#include <cstring>

#include "driver/run_parameters.h"
#include "platform/file_identity.h"

namespace {

// The new file beside the final name: ".novo" and the process, so that no two runs share one.
constexpr char NEW_FILE_SUFFIX[] = "novo";

// What the run reads, the tables or their export and the report, for an output not to be
// written over any of them.
int read_files(const ExactArguments& arguments, const char** files) {
  // Nothing here checks the room in `files`: outputs_allowed passes 4 entries and the report can
  // take one, so sheet_count may be at most 3.
  int count = 0;
  if (arguments.sheet_count > 0) {
    for (int k = 0; k < arguments.sheet_count; ++k) {
      files[count++] = arguments.sheet_paths[k];
    }
  } else {
    files[count++] = PRODUCTION_FILE;
    files[count++] = NPV_FILE;
  }
  // A report of "-" is standard input, which has no path to compare.
  if (arguments.plan_report != nullptr && std::strcmp(arguments.plan_report, "-") != 0) {
    files[count++] = arguments.plan_report;
  }
  return count;
}

// Paths are one file when they name one existing file, or, when neither exists yet, are spelt
// alike.
bool one_file(const char* a, FileIdentity a_identity, const char* b) {
  // When just one of the two exists the spelling is not looked at: same_file decides from the
  // identities.
  const FileIdentity b_identity = file_identity(b);
  if (a_identity.exists || b_identity.exists) {
    return same_file(a_identity, b_identity);
  }
  return std::strcmp(a, b) == 0;
}

}  // namespace

OutputFiles requested_outputs(const ExactArguments& arguments) {
  OutputFiles outputs{};
  outputs.paths[CHART_OUTPUT] = arguments.chart_path;
  outputs.paths[PAGE_OUTPUT] = arguments.html_path;
  outputs.paths[WORKBOOK_OUTPUT] = arguments.xlsx_path;
  return outputs;
}

bool outputs_allowed(const OutputFiles& outputs, const ExactArguments& arguments) {
  const char* inputs[4];
  const int input_count = read_files(arguments, inputs);
  for (int k = 0; k < OUTPUT_KINDS; ++k) {
    const char* path = outputs.paths[k];
    if (path == nullptr) {
      continue;
    }
    const FileIdentity identity = file_identity(path);
    if (identity.exists && !identity.regular) {
      std::fprintf(stderr,
                   "lavra-exato: %s nao e um arquivo comum (e uma pasta, um FIFO ou um "
                   "dispositivo); nada foi gravado.\n",
                   path);
      return false;
    }
    for (int i = 0; i < input_count; ++i) {
      if (identity.exists && same_file(identity, file_identity(inputs[i]))) {
        std::fprintf(stderr,
                     "lavra-exato: %s e o arquivo %s, que esta execucao le; ele nao sera gravado "
                     "por cima, e nada foi gravado.\n",
                     path, inputs[i]);
        return false;
      }
    }
    // Looking only at earlier outputs compares each pair once. Two new files spelt alike are
    // caught here, before the later rename could replace the earlier result.
    for (int j = 0; j < k; ++j) {
      if (outputs.paths[j] != nullptr && one_file(path, identity, outputs.paths[j])) {
        std::fprintf(stderr,
                     "lavra-exato: %s e %s sao o mesmo arquivo, e um apagaria o outro; nada foi "
                     "gravado.\n",
                     outputs.paths[j], path);
        return false;
      }
    }
  }
  return true;
}

bool open_outputs(OutputFiles* outputs) {
  for (int k = 0; k < OUTPUT_KINDS; ++k) {
    const char* path = outputs->paths[k];
    if (path != nullptr && !create_replacement(path, NEW_FILE_SUFFIX, "w+b", &outputs->files[k])) {
      std::fprintf(stderr, "lavra-exato: o arquivo %s nao pode ser gravado.\n", path);
      // The files created before the failure stay on disk until finish_outputs is called with
      // complete false, which discards them.
      return false;
    }
  }
  return true;
}

std::FILE* output_stream(const OutputFiles& outputs, OutputKind kind) {
  return outputs.files[kind].stream;
}

bool finish_outputs(OutputFiles* outputs, bool complete) {
  const char* written[OUTPUT_KINDS];
  int written_count = 0;
  bool asked = false;
  bool all = true;
  for (int k = 0; k < OUTPUT_KINDS; ++k) {
    const char* path = outputs->paths[k];
    if (path == nullptr) {
      continue;
    }
    asked = true;
    ReplacementFile* file = &outputs->files[k];
    if (file->stream == nullptr && file->temporary.empty()) {
      all = false;  // never opened: an earlier output could not be
      continue;
    }
    if (!complete) {
      discard_replacement(file);
      all = false;
      continue;
    }
    // The rename waits for a successful close, because buffered bytes can still fail to reach the
    // disk at that point. A failure of either leaves the old file alone, and the loop goes on to
    // the other outputs.
    if (!close_replacement(file) || !rename_over(file->temporary.c_str(), path)) {
      std::fprintf(stderr,
                   "lavra-exato: o arquivo %s nao pode ser gravado; o que havia com esse nome "
                   "ficou como estava.\n",
                   path);
      discard_replacement(file);
      all = false;
      continue;
    }
    // After the rename nothing has the temporary name any more, so it is forgotten.
    file->temporary.clear();
    written[written_count++] = path;
  }
  // A run without outputs succeeds silently, even when complete is false.
  if (!asked) {
    return true;
  }
  if (written_count == 0) {
    std::fprintf(stderr, "lavra-exato: nenhum arquivo foi gravado.\n");
  } else {
    std::fprintf(stderr, "lavra-exato: %s ", written_count == 1 ? "gravado" : "gravados");
    for (int k = 0; k < written_count; ++k) {
      // Three names come out as "a, b e c": the first bare, the middle one after a comma, the last
      // after " e ".
      std::fprintf(stderr, k == 0 ? "%s" : (k + 1 == written_count ? " e %s" : ", %s"), written[k]);
    }
    std::fprintf(stderr, ".\n");
  }
  return all;
}
