/*
 * Counts the bits set in the process's affinity mask, so 0b1011 gives 3; a failed call or an empty
 * mask falls back to the library's count.
 */
#include <windows.h>

#include <bit>

#include "platform/usable_processors.h"

int usable_processors() {
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) != 0 &&
      process_mask != 0) {
    return std::popcount(static_cast<unsigned long long>(process_mask));
  }
  return reported_processors();
}
