// Linked with -Wl,--wrap=malloc, so that every malloc call of the program's own code comes here.
// When LAVRA_FAIL_ALLOCATION is set to N, the N-th such call returns null, as a full heap would.
#include <cstddef>
#include <cstdlib>

extern "C" void* __real_malloc(std::size_t size);

extern "C" void* __wrap_malloc(std::size_t size) {
  static long calls = 0;
  static const char* failing = std::getenv("LAVRA_FAIL_ALLOCATION");
  ++calls;
  if (failing != nullptr && calls == std::strtol(failing, nullptr, 10)) {
    return nullptr;
  }
  return __real_malloc(size);
}
