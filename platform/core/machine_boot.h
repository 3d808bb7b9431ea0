// Booting the machine on a host that was built elsewhere (the host factory).
#pragma once

#include <memory>

#include "host/host.h"
#include "settings.h"

// Boots a fresh machine on this host, replacing any machine that ran before.
void machine_boot(const PcSettings& settings, std::unique_ptr<Host> host);
