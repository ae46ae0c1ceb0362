#pragma once

// POSIX only: the start of a test's child process, shared by the runners.
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// Forks and runs `program` with `arguments` in `directory`, the environment variables given
// added, and `input`, `output` and `errors` as its standard streams (input -1: standard input
// closed). The child closes the descriptors of `to_close` first. Returns the child's pid.
pid_t start_program(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& directory,
                    const std::vector<std::pair<std::string, std::string>>& environment, int input,
                    int output, int errors, const std::vector<int>& to_close);
