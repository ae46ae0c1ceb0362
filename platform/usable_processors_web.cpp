#include "platform/usable_processors.h"

// A page's WebAssembly runs on one thread: a page opened from disk has no shared memory for
// more, so a search that started helpers would fail to start them.
int usable_processors() {
  return 1;
}
