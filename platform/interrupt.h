#pragma once

#include <atomic>

// From now on Ctrl-C (SIGINT; on Windows the console's Ctrl-C and Ctrl-Break) sets *requested
// instead of ending the process, so that a search can stop and report what it found; a second
// Ctrl-C ends the process as usual. `requested` must outlive the process's use of it.
void stop_on_interrupt(std::atomic<bool>* requested);
