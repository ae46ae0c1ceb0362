/*
 * Starts a program in a forked child: the parent gets the pid back at once, while the child sets
 * up its streams, directory and environment and then becomes the program.
 */
#include "tests/support/posix_process.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

pid_t start_program(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& directory,
                    const std::vector<std::pair<std::string, std::string>>& environment, int input,
                    int output, int errors, const std::vector<int>& to_close) {
  const pid_t pid = fork();
  if (pid < 0) {
    throw std::runtime_error("fork failed");
  }
  if (pid == 0) {
    if (input < 0) {
      close(STDIN_FILENO);
    } else {
      dup2(input, STDIN_FILENO);
    }
    dup2(output, STDOUT_FILENO);
    dup2(errors, STDERR_FILENO);
    // Must follow the dup2 calls, whose copies stay open when the originals close.
    for (const int fd : to_close) {
      close(fd);
    }
    if (chdir(directory.c_str()) != 0) {
      _exit(127);
    }
    for (const auto& [name, value] : environment) {
      setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; exit would run the parent's atexit handlers here, removing
    // its temporary directories.
    _exit(127);
  }
  return pid;
}
