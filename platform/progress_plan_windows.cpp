#include "platform/progress_plan.h"

// A stopped console search reports its best plan in its own report.
bool progress_carries_plan() {
  return false;
}
