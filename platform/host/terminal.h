// The terminal host: the PC drawn in a real terminal, with keyboard and mouse.
#pragma once

#include <memory>

#include "host.h"
#include "settings.h"

// True when standard input and output are both terminals, or the process
// has a controlling terminal (/dev/tty) while one of them is redirected.
bool terminal_available();

// A descriptor of the terminal of its own (close-on-exec, above 2) for fd:
// a copy of fd when it is a terminal, else the controlling terminal opened
// anew. -1 when there is none.
int terminal_descriptor(int fd);

// Takes over the terminal (raw mode, mouse reporting) for the PC. Throws
// std::runtime_error with a clear message when the terminal cannot be used.
std::unique_ptr<Host> make_terminal_host(const PcSettings& settings);
