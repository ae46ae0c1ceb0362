/*
 * Counts the processors in the Linux affinity mask; elsewhere, or when that fails, takes the
 * library's count.
 */
#include "platform/usable_processors.h"

#if defined(__linux__)
#include <sched.h>
#endif

int usable_processors() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) {
      return count;
    }
  }
#endif
  return reported_processors();
}
