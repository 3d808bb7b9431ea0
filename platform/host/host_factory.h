// The one place that knows the concrete hosts: it reads QUORVEX_HOST (the
// settings) and builds the host the machine is handed.
#pragma once

#include <memory>

#include "host.h"
#include "settings.h"

// The host the settings choose: `auto` takes the terminal when standard
// input and output are terminals. A host that cannot start (no terminal, a
// script that cannot be read or is malformed) is reported on standard error
// and the program ends with status 2.
std::unique_ptr<Host> host_from_settings(const PcSettings& settings);
