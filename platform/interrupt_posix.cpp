#include <csignal>

#include "platform/interrupt.h"

namespace {

// Set once before the handler is installed; a lock-free atomic may be stored from a handler.
std::atomic<bool>* interrupt_flag = nullptr;

extern "C" void on_interrupt(int) {
  interrupt_flag->store(true);
  std::signal(SIGINT, SIG_DFL);  // the second Ctrl-C ends the process
}

}  // namespace

void stop_on_interrupt(std::atomic<bool>* requested) {
  static_assert(std::atomic<bool>::is_always_lock_free);
  interrupt_flag = requested;
  std::signal(SIGINT, on_interrupt);
}
