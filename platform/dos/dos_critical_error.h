// DOS's critical error (int 24h): a device that fails (a printer that is off,
// out of paper, not answering) is reported to the handler at vector 24h,
// which answers what DOS does next.
#pragma once

#include <cstdint>

// What the handler answered in AL.
enum class CriticalAction : uint8_t { ignore = 0, retry = 1, abort = 2, fail = 3 };

// Error codes of the low byte of DI.
namespace criterr {
inline constexpr uint8_t not_ready = 0x02;
inline constexpr uint8_t write_fault = 0x0A;
inline constexpr uint8_t out_of_paper = 0x09;
}  // namespace criterr

// Raises int 24h for a write to character device `name` (at most 8 letters,
// "PRN", "LPT2") that failed with `error`: AH has bit 7 (not a disk) and bit 0
// (a write), DI the error, BP:SI the device's header (its name at offset
// 0Ah). Abort ends the program (status 0, as DOS ended it); the others are
// returned. A handler answering something else gets Fail.
CriticalAction dos_critical_error(uint8_t error, const char* name);
