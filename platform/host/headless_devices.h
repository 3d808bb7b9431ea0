// What the PC's devices tell the headless host beyond the Host interface:
// the printer bytes it records and the statuses a test scripted for them.
// For any other host these do nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "host.h"

// A byte was sent to printer `port` (0-2): recorded by a headless host.
// Returns the status the test scripted for this byte, or nothing when the
// port answers for itself.
std::optional<uint8_t> headless_printer_sent(Host& host, int port, uint8_t byte);

// The status the port would answer now (initialise and status functions),
// when a test scripted one; nothing taken from the script.
std::optional<uint8_t> headless_printer_status(Host& host, int port);
