// Time as a DOS program sees it: clock() and CLK_TCK count timer ticks,
// int 1Ah reads and sets the same tick count as 0040:006Ch, delay lets
// exactly its time pass on the headless clock, and a game loop built on
// delay and kbhit runs for a script's wait.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <time.h>

#include "headless.h"
#include "pc.h"

#include "conio.h"
#include "dos.h"

namespace {

void utc() {
    setenv("TZ", "UTC", 1);
    tzset();
}

unsigned long bda_ticks() { return (unsigned long)pc_peekw(0x40, 0x6E) << 16 | pc_peekw(0x40, 0x6C); }

union REGS time_of_day(unsigned char function, unsigned cx = 0, unsigned dx = 0) {
    union REGS r = {};
    r.h.ah = function;
    r.x.cx = (unsigned short)cx;
    r.x.dx = (unsigned short)dx;
    r.x.flags = 1;  // carry as a caller may leave it: 02h and 04h clear it
    int86(0x1A, &r, &r);
    return r;
}

TEST(TimerTicks, ClockCountsTicksOfThePcsClock) {
    HeadlessHost& host = pc_boot_headless();
    EXPECT_DOUBLE_EQ(CLK_TCK, 18.2);
    EXPECT_DOUBLE_EQ(CLOCKS_PER_SEC, 18.2);
    const clock_t start = clock();
    EXPECT_GE(start, 0);
    EXPECT_LE(start, 1) << "the count starts with the program";
    const int64_t before = host.now_ms();
    delay(1000);
    const clock_t after_one = clock();
    EXPECT_GE(after_one - start, 18);
    EXPECT_LE(after_one - start, 19);
    delay(9000);
    // 10 s is 182 ticks, give or take the one that was under way.
    EXPECT_NEAR(double(std::clock() - start), 182.0, 1.0) << "std::clock is the kit's too";
    EXPECT_LT(host.now_ms() - before, 10'010) << "the delays let their time pass, no more";
}

TEST(TimerTicks, BiosTickCountFollowsTheClock) {
    utc();
    HeadlessHost& host = pc_boot_headless();
    host.set_clock_ms(1700000000000LL);  // 22:13:20 UTC
    union REGS r = time_of_day(0x00);
    const unsigned long ticks = (unsigned long)r.x.cx << 16 | r.x.dx;
    const unsigned long expected = (22 * 3600 + 13 * 60 + 20) * 1193182ULL / 65536;
    EXPECT_NEAR(double(ticks), double(expected), 1.0);
    EXPECT_EQ(bda_ticks(), ticks) << "0040:006Ch holds the same count";
    EXPECT_EQ(r.h.al, 0) << "no midnight since the last reading";
    const clock_t c0 = clock();
    delay(5000);
    r = time_of_day(0x00);
    const unsigned long later = (unsigned long)r.x.cx << 16 | r.x.dx;
    // Read a millisecond apart, the two counts may stand a tick apart.
    EXPECT_NEAR(double(later - ticks), double(clock() - c0), 1.0) << "clock() counts the same ticks";

    // Set to tick 1093, which begins at 00:01:00.03: the count, the DOS time
    // and 0040:006Ch follow.
    time_of_day(0x01, 0, 1093);
    r = time_of_day(0x00);
    EXPECT_EQ((unsigned long)r.x.cx << 16 | r.x.dx, 1093ul);
    EXPECT_EQ(bda_ticks(), 1093ul);
    struct time t;
    gettime(&t);
    EXPECT_EQ(t.ti_hour, 0);
    EXPECT_EQ(t.ti_min, 1);
    EXPECT_EQ(t.ti_sec, 0);
    const clock_t before_set = clock();
    time_of_day(0x01, 0, 2000);
    EXPECT_LE(clock() - before_set, 1) << "setting the time of day does not move clock()";
}

TEST(TimerTicks, MidnightFlagIsSetOnceAndCleared) {
    utc();
    HeadlessHost& host = pc_boot_headless();
    host.set_clock_ms(1700006400000LL - 2000);  // 23:59:58 UTC, 14 November 2023
    union REGS r = time_of_day(0x00);
    EXPECT_EQ(r.h.al, 0);
    EXPECT_GT(r.x.cx, 0x17);
    delay(3000);
    r = time_of_day(0x00);
    EXPECT_NE(r.h.al, 0) << "midnight passed";
    EXPECT_EQ(r.x.cx, 0) << "the count starts again from 0";
    EXPECT_LE(r.x.dx, 20);
    r = time_of_day(0x00);
    EXPECT_EQ(r.h.al, 0) << "the flag is cleared by the read";
}

TEST(TimerTicks, RealTimeClockTimeAndDateInBcd) {
    utc();
    HeadlessHost& host = pc_boot_headless();
    host.set_clock_ms(1700000000000LL);  // Tuesday 14 November 2023, 22:13:20 UTC
    union REGS r = time_of_day(0x02);
    EXPECT_EQ(r.h.ch, 0x22);
    EXPECT_EQ(r.h.cl, 0x13);
    EXPECT_EQ(r.h.dh, 0x20);
    EXPECT_EQ(r.h.dl, 0) << "no daylight saving time in UTC";
    EXPECT_EQ(r.x.cflag, 0);
    EXPECT_EQ(r.x.flags & 1, 0);
    r = time_of_day(0x04);
    EXPECT_EQ(r.h.ch, 0x20);
    EXPECT_EQ(r.h.cl, 0x23);
    EXPECT_EQ(r.h.dh, 0x11);
    EXPECT_EQ(r.h.dl, 0x14);
    EXPECT_EQ(r.x.cflag, 0);
    // A function the clock does not have leaves every register as it was.
    r = time_of_day(0x0B, 0x1234, 0x5678);
    EXPECT_EQ(r.h.ah, 0x0B);
    EXPECT_EQ(r.x.cx, 0x1234);
    EXPECT_EQ(r.x.dx, 0x5678);
}

// delay lets exactly its time pass on the headless clock, and keys typed
// during it wait in the BIOS buffer for the program.
TEST(TimerTicks, DelayLetsItsTimePassAndTakesKeysIn) {
    HeadlessHost& host = pc_boot_headless();
    host.set_clock_ms(1'000'000);
    host.wait(250);
    host.type("k");
    const int64_t start = host.now_ms();
    for (int i = 0; i < 10; ++i) delay(100);
    EXPECT_EQ(host.now_ms() - start, 1000) << "ten delays of 100 ms are a second";
    EXPECT_TRUE(host.script_done()) << "the key came during the delays";
    ASSERT_TRUE(kbhit());
    EXPECT_EQ(getch(), 'k');
    // The AT BIOS wait itself: CX:DX microseconds, carry clear.
    union REGS r = {};
    r.h.ah = 0x86;
    r.x.cx = 0x0007;  // 0007A120h = 500,000 us
    r.x.dx = 0xA120;
    r.x.flags = 1;
    const int64_t before = host.now_ms();
    int86(0x15, &r, &r);
    EXPECT_EQ(host.now_ms() - before, 500);
    EXPECT_EQ(r.x.cflag, 0);
}

// A game loop of delay(100) and kbhit() under a script's wait of 5000 ms
// moves 50 times, whatever else it looks at each frame.
TEST(TimerTicks, DelayGameLoopRunsForTheScriptsWait) {
    struct Case {
        const char* what;
        void (*extra)();
    } cases[] = {
        {"delay and kbhit", [] {}},
        {"and the time each frame", [] {
             struct time t;
             gettime(&t);
             (void)clock();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessHost& host = pc_boot_headless();
        host.load_script("wait 5000\nkey Esc\n");
        const int64_t start = host.now_ms();
        int frames = 0;
        for (;;) {
            delay(100);
            ++frames;
            c.extra();
            if (kbhit()) break;
            ASSERT_LT(frames, 1000) << "the key never came";
        }
        EXPECT_EQ(getch(), 27);
        EXPECT_GE(frames, 49);
        EXPECT_LE(frames, 51);
        EXPECT_NEAR(double(host.now_ms() - start), 5000.0, 150.0);
    }
}

}  // namespace
