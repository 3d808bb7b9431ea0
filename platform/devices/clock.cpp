// The clock: time of day with milliseconds from the host, the BIOS tick
// count at 0040:006Ch that follows it, and the ticks since the PC booted
// that a DOS C library's clock() counts.
#include <ctime>

#include "bios_data_area.h"
#include "machine.h"

namespace {

// Whole seconds and milliseconds 0-999 of a count of milliseconds, rounded
// down also before 1970.
PcTime split(int64_t ms) {
    int64_t seconds = ms / 1000;
    int64_t millis = ms % 1000;
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    return PcTime{seconds, uint16_t(millis)};
}

void store_ticks(uint32_t ticks) {
    for (int i = 0; i < 4; ++i)
        pcmem::write_byte(FarPtr{bda::segment, uint16_t(bda::timer_ticks + i)}, uint8_t(ticks >> (8 * i)));
}

// The first millisecond of the day at which the count reaches `ticks`.
int64_t ms_of_tick(uint32_t ticks) { return (int64_t(ticks) * 65536000 + 1193181) / 1193182; }

}  // namespace

ClockReading clock_reading_at(int64_t ms) {
    ClockReading c;
    c.ms = ms;
    const PcTime t = split(ms);
    std::time_t secs = std::time_t(t.seconds);
    if (!localtime_r(&secs, &c.local)) {
        c.local = std::tm{};
        return c;
    }
    std::tm midnight{};
    midnight.tm_year = c.local.tm_year;
    midnight.tm_mon = c.local.tm_mon;
    midnight.tm_mday = c.local.tm_mday;
    c.day = int64_t(timegm(&midnight)) / 86400;
    c.ms_since_midnight =
        (int64_t(c.local.tm_hour) * 3600 + c.local.tm_min * 60 + c.local.tm_sec) * 1000 + t.millis;
    // 1193182 / 65536 (about 18.2) a second; the last tick of a day is 1800AFh.
    c.ticks = uint32_t(c.ms_since_midnight * 1193182 / 65536000);
    if (c.ticks >= ticks_per_day) c.ticks = ticks_per_day - 1;  // a leap second
    return c;
}

ClockReading clock_read(Machine& m) { return clock_read_at(m, m.host->clock_ms()); }

ClockReading clock_read_at(Machine& m, int64_t host_ms) {
    ClockReading c = clock_reading_at(host_ms + m.clock_offset_ms);
    if (m.clock_read_once && c.day > m.clock_last_day)
        pcmem::write_byte(FarPtr{bda::segment, bda::timer_midnight}, 1);
    m.clock_last_day = c.day;
    m.clock_read_once = true;
    store_ticks(c.ticks);
    return c;
}

void clock_set_ticks(Machine& m, uint32_t ticks) {
    if (ticks >= ticks_per_day) ticks = ticks_per_day - 1;
    const ClockReading now = clock_read(m);
    m.clock_offset_ms += ms_of_tick(ticks) - now.ms_since_midnight;
    pcmem::write_byte(FarPtr{bda::segment, bda::timer_midnight}, 0);
    store_ticks(ticks);
}

void clock_boot(Machine& m) {
    // A start date of the settings moves the PC's clock against the host's
    // once; from there it follows the host (the virtual clock headless).
    if (m.settings.start_date_s >= 0) m.clock_offset_ms = m.settings.start_date_s * 1000 - m.host->clock_ms();
    m.clock_boot_ms = clock_read(m).ms;
}

PcTime pc_clock() {
    Machine& m = machine();
    PcEntry entry(false);  // the interrupt point pumps
    interrupt_point(false);
    return split(clock_read(m).ms);
}

int64_t pc_timer_ticks() {
    Machine& m = machine();
    PcEntry entry(false);
    interrupt_point(false);
    const ClockReading now = clock_read(m);
    ClockReading start = clock_reading_at(m.clock_boot_ms + m.clock_offset_ms);
    if (now.ms < start.ms) {
        // The clock was set back before the start: the count starts again.
        m.clock_boot_ms = now.ms - m.clock_offset_ms;
        start = now;
    }
    return (now.day - start.day) * int64_t(ticks_per_day) + int64_t(now.ticks) - int64_t(start.ticks);
}
