// The terminal host: the PC drawn in a real terminal, with keyboard and mouse.
#pragma once

#include <memory>

#include "host.h"
#include "settings.h"

// True when standard input and output are both terminals.
bool terminal_available();

// Takes over the terminal (raw mode, mouse reporting) for the PC. Throws
// std::runtime_error with a clear message when the terminal cannot be used.
std::unique_ptr<Host> make_terminal_host(const PcSettings& settings);
