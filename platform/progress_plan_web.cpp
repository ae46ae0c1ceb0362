#include "platform/progress_plan.h"

// The page ends the worker to stop a search: the plan must be on standard error already.
bool progress_carries_plan() {
  return true;
}
