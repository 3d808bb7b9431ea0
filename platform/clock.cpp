// The clock: time of day with milliseconds from the host, and the BIOS tick
// count at 0040:006Ch that follows it.
#include <ctime>

#include "bios_data_area.h"
#include "machine.h"

PcTime pc_clock() {
    Machine& m = machine();
    PcEntry entry(false);  // the interrupt point pumps
    interrupt_point(false);
    int64_t ms = m.host->clock_ms();
    PcTime t{ms / 1000, uint16_t(ms % 1000)};
    if (ms < 0) t = PcTime{(ms - 999) / 1000, uint16_t(((ms % 1000) + 1000) % 1000)};

    // Ticks since local midnight, 1193182 / 65536 (about 18.2) per second.
    std::time_t secs = std::time_t(t.seconds);
    std::tm local{};
    if (localtime_r(&secs, &local)) {
        int64_t since_midnight_ms =
            (int64_t(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 + t.millis;
        uint32_t ticks = uint32_t(since_midnight_ms * 1193182 / 65536 / 1000);
        for (int i = 0; i < 4; ++i)
            pcmem::write_byte(FarPtr{bda::segment, uint16_t(bda::timer_ticks + i)}, uint8_t(ticks >> (8 * i)));
    }
    return t;
}
