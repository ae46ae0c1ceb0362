#pragma once

// A console program started by a double-click on Windows gets a console window of its own, which
// closes the moment the program ends: its report would flash by unread. Started from a prompt,
// it shares the prompt's console and must end at once, as it must when its input is redirected
// (a pipe, a file), where nobody is there to press a key.

// Whether to wait for Enter before ending: only when this process is the only one attached to
// its console and standard input is that console.
bool waits_for_enter(unsigned long processes_on_console, bool input_is_console);

// Whether this process owns its console, as waits_for_enter decides from the system; never on
// systems without such consoles.
bool owns_its_console();

// When the process owns its console: prints "Pressione Enter para sair." and waits for Enter (or
// the end of its input). Suits std::atexit, so that a message before any exit is read too.
void wait_for_enter_if_console_is_own();
