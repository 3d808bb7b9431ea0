// Placeholder until the terminal host lands.
#include "terminal.h"

#include <stdexcept>
#include <unistd.h>

bool terminal_available() { return isatty(0) && isatty(1); }

std::unique_ptr<Host> make_terminal_host(const PcSettings&) {
    throw std::runtime_error("the terminal host is not built yet; set QUORVEX_HOST=headless");
}
