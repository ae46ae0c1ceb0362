#include "platform/console_ownership.h"

// A terminal outlives the programs started in it: nothing to wait for.
bool owns_its_console() {
  return false;
}
