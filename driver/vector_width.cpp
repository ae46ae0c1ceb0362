/*
 * Decides at run time which vector form runs, from the processor's answer and a process-wide
 * switch.
 */
#include "driver/vector_width.h"

namespace {

bool baseline_asked = false;

bool processor_has_wide_vectors() {
#ifdef LAVRA_WIDE_VECTORS
  // Static, so the processor is asked only on the first call.
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
#else
  return false;
#endif
}

}  // namespace

bool wide_vectors() {
  return !baseline_asked && processor_has_wide_vectors();
}

void use_baseline_vectors(bool baseline) {
  baseline_asked = baseline;
}
