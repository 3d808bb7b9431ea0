// Date and time strings, the millisecond wait and the speaker tone, on the
// headless host's virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "quorvex.h"
#include "text_checks.h"

namespace {

// Milliseconds since 1970 of a local calendar time (as localtime reads it back).
int64_t local_ms(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t)) * 1000;
}

struct DateCase {
    int year, month, day, hour, minute;
    const char* date;
    const char* time;
};

TEST(DateTime, StringsOfTheLocalDateAndTime) {
    const DateCase cases[] = {
        {1992, 3, 5, 9, 5, "05.03.92", "09:05"},
        {1999, 12, 31, 23, 59, "31.12.99", "23:59"},
        {2000, 1, 1, 0, 0, "01.01.00", "00:00"},  // years since 1900: 100
        {2026, 12, 20, 14, 7, "20.12.26", "14:07"},
        {2109, 7, 14, 12, 30, "14.07.09", "12:30"},
    };
    HeadlessHost& host = pc_boot_headless(text_checks::no_mouse());
    for (const DateCase& c : cases) {
        host.set_clock_ms(local_ms(c.year, c.month, c.day, c.hour, c.minute, 20));
        const char* date = date_string();
        const char* time = time_string();
        EXPECT_STREQ(date, c.date) << c.year;
        EXPECT_STREQ(time, c.time) << c.year;
        EXPECT_EQ(std::strlen(date), 8u);
        EXPECT_EQ(std::strlen(time), 5u);
    }
}

TEST(DateTime, EachCallOverwritesTheSameBuffer) {
    HeadlessHost& host = pc_boot_headless(text_checks::no_mouse());
    host.set_clock_ms(local_ms(1992, 3, 5, 9, 5, 0));
    const char* first = date_string();
    const char* first_time = time_string();
    host.set_clock_ms(local_ms(1993, 4, 6, 10, 6, 0));
    EXPECT_EQ(date_string(), first);
    EXPECT_STREQ(first, "06.04.93");
    EXPECT_EQ(time_string(), first_time);
    EXPECT_STREQ(first_time, "10:06");
}

struct DelayCase {
    const char* what;
    int64_t clock_ms;  // the virtual clock at the start
    int16_t ms;
    int64_t min_elapsed, max_elapsed;
};

// The wait is measured on the 32-bit millisecond count. Where its signed
// value jumps from the largest to the most negative number the wait ends at
// that reading; where it passes from -1 to 0 nothing special happens.
TEST(Delay, WaitsOnTheVirtualClock) {
    const int64_t noon = local_ms(2026, 12, 20, 12, 0, 0);
    const int64_t signed_wrap = 0x80000000LL;      // low 32 bits turn negative here
    const int64_t unsigned_wrap = 0x100000000LL;   // low 32 bits pass -1 -> 0 here
    const DelayCase cases[] = {
        {"zero", noon, 0, 0, 20},
        {"negative", noon, -1, 0, 20},
        {"one second", noon, 1000, 1000, 1020},
        {"the longest wait", noon, 32767, 32767, 32787},
        {"across -1 -> 0 of the count", unsigned_wrap - 300, 1000, 1000, 1020},
        {"across the sign change of the count", signed_wrap - 300, 1000, 300, 320},
    };
    for (const DelayCase& c : cases) {
        HeadlessHost& host = pc_boot_headless(text_checks::no_mouse());
        host.set_clock_ms(c.clock_ms);
        const int64_t start = host.now_ms();
        delay_ms(c.ms);
        const int64_t elapsed = host.now_ms() - start;
        EXPECT_GE(elapsed, c.min_elapsed) << c.what;
        EXPECT_LE(elapsed, c.max_elapsed) << c.what;
    }
}

HeadlessHost* clock_host = nullptr;
int64_t set_back_to = -1;

// Event routine: sets the clock back by an hour, as a user might.
void set_clock_back() {
    set_back_to = clock_host->now_ms() - 3600 * 1000;
    clock_host->set_clock_ms(set_back_to);
}

TEST(Delay, AClockSetBackEndsTheWait) {
    PcSettings settings;
    settings.mouse = MouseKind::two;
    HeadlessHost& host = pc_boot_headless(settings);
    clock_host = &host;
    scr_init();
    mou_set_handler(0, 1, 0, 0, 0, 0, 0, 0, set_clock_back);
    host.wait(200);
    host.click(10, 10);
    delay_ms(1000);
    ASSERT_NE(set_back_to, -1) << "the click came during the wait";
    EXPECT_LT(host.now_ms() - set_back_to, 50) << "the wait ended at the first reading after the change";
}

TEST(Beep, SoundsTheDivisorsToneForTheDurationThenClosesTheGate) {
    HeadlessHost& host = pc_boot_headless(text_checks::no_mouse());
    pc_outportb(0x61, 0x30);  // other bits of the port are kept
    const uint8_t gate_before = pc_inportb(0x61);
    const int64_t start = host.now_ms();

    beep(2000, 1000);

    const uint8_t gate_after = pc_inportb(0x61);
    EXPECT_EQ(gate_after & 0x03, 0);
    EXPECT_EQ(gate_after & ~0x03, gate_before & ~0x03);
    EXPECT_EQ(regs.x.bx, 2000);
    int matching = 0;
    int64_t sounding = 0;
    for (const ToneRecord& tone : host.tones()) {
        ASSERT_GE(tone.length_ms, 0) << "the speaker is off again";
        EXPECT_GE(tone.start_ms, start);
        sounding += tone.length_ms;
        if (std::fabs(tone.hz - 1193182.0 / 2000) < 0.5) {
            ++matching;
            EXPECT_GE(tone.length_ms, 1000);
            EXPECT_LE(tone.length_ms, 1020);
        }
    }
    EXPECT_EQ(matching, 1) << "one tone of about 597 Hz";
    EXPECT_LE(sounding, 1020);
}

TEST(Beep, ZeroDurationOnlySwitchesTheSpeakerOnAndOff) {
    HeadlessHost& host = pc_boot_headless(text_checks::no_mouse());
    beep(1193, 0);
    EXPECT_EQ(pc_inportb(0x61) & 0x03, 0);
    EXPECT_EQ(regs.x.bx, 1193);
    for (const ToneRecord& tone : host.tones()) {
        EXPECT_GE(tone.length_ms, 0);
        EXPECT_LE(tone.length_ms, 20);
    }
}

}  // namespace
