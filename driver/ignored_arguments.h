#pragma once

#include <cstdio>

// lavra takes no arguments and runs as without them: a planner who typed `lavra --meta 80` would
// otherwise take a plan for 90 for one for 80. Writes to `stream`, when argc > 1, that lavra
// ignored argv[1] ... argv[argc - 1], what it plans for, and that lavra-exato takes such options.
void note_ignored_arguments(int argc, const char* const* argv, std::FILE* stream);
