#include <windows.h>

#include "platform/interrupt.h"

namespace {

// Set once before the handler is installed; a lock-free atomic may be stored from a handler.
std::atomic<bool>* interrupt_flag = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
  if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && interrupt_flag != nullptr &&
      !interrupt_flag->load()) {
    interrupt_flag->store(true);
    return TRUE;
  }
  return FALSE;  // the second one, or another event: the default, which ends the process
}

}  // namespace

void stop_on_interrupt(std::atomic<bool>* requested) {
  static_assert(std::atomic<bool>::is_always_lock_free);
  interrupt_flag = requested;
  SetConsoleCtrlHandler(on_console_event, TRUE);
}
