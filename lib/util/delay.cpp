// The millisecond busy-wait.
#include "pc.h"
#include "util.h"

namespace {

// seconds * 1000 + milliseconds in 32-bit arithmetic: only the low 32 bits
// remain, taken as a signed value. It wraps about every 49.7 days.
double millisecond_clock() {
    const PcTime now = pc_clock();
    const uint32_t low_bits = static_cast<uint32_t>(now.seconds) * 1000u + now.millis;
    return static_cast<double>(static_cast<int32_t>(low_bits));
}

}  // namespace

void delay_ms(int16_t ms) {
    const double start = millisecond_clock();
    for (;;) {
        const double elapsed = millisecond_clock() - start;
        // A reading before the start (the 32-bit count wrapped, or the clock
        // was set back) ends the wait rather than waiting for weeks.
        if (elapsed < 0 || elapsed >= ms) return;
    }
}
