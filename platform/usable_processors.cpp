/*
 * Turns the library's 0, which means unknown, into 1.
 */
#include "platform/usable_processors.h"

#include <thread>

int reported_processors() {
  const unsigned processors = std::thread::hardware_concurrency();
  return processors == 0 ? 1 : static_cast<int>(processors);
}
