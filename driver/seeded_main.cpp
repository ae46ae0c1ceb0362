// lavra-semente: lavra with the seed given as its first argument instead of the calendar time,
// so that the report of an earlier run can be reproduced from the seed it printed.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "driver/run.h"
#include "platform/console_ownership.h"
#include "platform/standard_output.h"

namespace {

// Its own console window (a double-click, a file dropped on it) would close on the usage before it
// could be read; the run itself ends with lavra's own read of one character.
int status_after_usage(int status) {
  wait_for_enter_if_console_is_own();
  return status;
}

void print_usage() {
  std::printf("Uso: lavra-semente SEMENTE (um inteiro de %d a %d)\n", INT32_MIN, INT32_MAX);
}

}  // namespace

int main(int argc, char** argv) {
  const std::clock_t start = std::clock();
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    print_usage();
    std::printf(
        "Executa o lavra com a SEMENTE dada em lugar da hora de inicio, para repetir o relatorio\n"
        "de uma execucao anterior a partir da semente que ele mostra. Le producao.txt e vpl.txt\n"
        "da pasta atual, como o lavra.\n"
        "  --help     mostra esta ajuda\n"
        "  --version  mostra a versao\n");
    return status_after_usage(standard_output_written() ? 0 : 1);
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("lavra-semente %s\n", LAVRA_VERSION);
    return status_after_usage(standard_output_written() ? 0 : 1);
  }
  char* end = nullptr;
  errno = 0;
  const long seed = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
  if (argc != 2 || end == argv[1] || *end != '\0' || errno != 0 || seed < INT32_MIN ||
      seed > INT32_MAX) {
    print_usage();
    standard_output_written();
    return status_after_usage(1);
  }
  return run_lavra(start, static_cast<std::int32_t>(seed));
}
