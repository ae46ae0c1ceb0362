// Linked with -Wl,--wrap=malloc and -Wl,--wrap=main, so that every malloc call of the statically
// linked code comes here and main is entered through __wrap_main. When LAVRA_FAIL_ALLOCATION is
// set to N, the N-th call counted from the start of main returns null, as a full heap would.
//
// Calls before main (the runtime's own set-up, which on Windows is linked in and wrapped too) are
// not counted, so the numbering is the program's alone on every system. Nothing here may
// allocate or take a lock: a guarded local static would, through the thread library, call malloc
// again from inside this wrapper.
#include <cstddef>
#include <cstdlib>

extern "C" void* __real_malloc(std::size_t size);
extern "C" int __real_main(int argc, char** argv);

namespace {

bool counting = false;
long calls = 0;
long failing_call = 0;  // 0: no call fails

}  // namespace

extern "C" void* __wrap_malloc(std::size_t size) {
  if (counting && ++calls == failing_call) {
    return nullptr;
  }
  return __real_malloc(size);
}

extern "C" int __wrap_main(int argc, char** argv) {
  const char* failing = std::getenv("LAVRA_FAIL_ALLOCATION");
  failing_call = failing != nullptr ? std::strtol(failing, nullptr, 10) : 0;
  counting = true;
  return __real_main(argc, argv);
}
