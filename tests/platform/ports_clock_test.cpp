// Timer channel 2 and the speaker gate, the clock, far calls and the
// restart entry.
#include <gtest/gtest.h>

#include "headless.h"
#include "pc.h"

namespace {

void program_divisor(uint16_t divisor) {
    pc_outportb(0x43, 0xB6);
    pc_outportb(0x42, uint8_t(divisor));
    pc_outportb(0x42, uint8_t(divisor >> 8));
}

TEST(Speaker, ToneRecordsFollowTheGateAndTheDivisor) {
    HeadlessHost& host = pc_boot_headless();
    host.set_clock_ms(10'000);
    program_divisor(2000);
    EXPECT_TRUE(host.tones().empty()) << "the gate is still closed";
    uint8_t gate = pc_inportb(0x61);
    pc_outportb(0x61, uint8_t(gate | 3));
    for (int i = 0; i < 100; ++i) pc_clock();  // 100 ms on the virtual clock
    program_divisor(1000);                     // a new pitch while it sounds
    for (int i = 0; i < 50; ++i) pc_clock();
    pc_outportb(0x61, uint8_t(gate & ~3));
    pc_outportb(0x61, uint8_t(gate | 1));  // the gate alone does not sound

    const auto& tones = host.tones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].start_ms, 10'000);
    EXPECT_EQ(tones[0].length_ms, 100);
    EXPECT_NEAR(tones[0].hz, 1193182.0 / 2000, 1e-9);
    EXPECT_EQ(tones[1].start_ms, 10'100);
    EXPECT_EQ(tones[1].length_ms, 50);
    EXPECT_NEAR(tones[1].hz, 1193182.0 / 1000, 1e-9);
    EXPECT_EQ(pc_inportb(0x61) & 3, 1);
}

TEST(Speaker, ToneStillOnHasNoLengthYet) {
    HeadlessHost& host = pc_boot_headless();
    program_divisor(0x0533);
    pc_outportb(0x61, 3);
    ASSERT_EQ(host.tones().size(), 1u);
    EXPECT_EQ(host.tones()[0].length_ms, -1);
}

TEST(Ports, OthersReadFFh) {
    pc_boot_headless();
    for (uint16_t port : {0x20, 0x40, 0x64, 0x378, 0x2F8}) EXPECT_EQ(pc_inportb(port), 0xFF) << port;
    pc_outportb(0x378, 0x12);
    EXPECT_EQ(pc_inportb(0x378), 0xFF);
}

TEST(Clock, VirtualClockAdvancesOneMillisecondPerRead) {
    HeadlessHost& host = pc_boot_headless();
    host.set_clock_ms(700'000'000'999);
    PcTime a = pc_clock();
    PcTime b = pc_clock();
    EXPECT_EQ(a.seconds, 700'000'000);
    EXPECT_EQ(a.millis, 999);
    EXPECT_EQ(b.seconds, 700'000'001);
    EXPECT_EQ(b.millis, 0);
}

TEST(Clock, StartsAtTheRealTime) {
    HeadlessHost& host = pc_boot_headless();
    int64_t real = int64_t(std::time(nullptr)) * 1000;
    EXPECT_NEAR(double(host.now_ms()), double(real), 5000.0);
}

int called = 0;
void first() { called = 1; }
void second() { called = 2; }

TEST(FarCall, RoutinesHaveStableAddressesAndRun) {
    pc_boot_headless();
    FarPtr a = pc_code_address(first);
    FarPtr b = pc_code_address(second);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(pc_code_address(first) == a);
    EXPECT_TRUE(pc_code_address(nullptr) == (FarPtr{0, 0}));
    EXPECT_EQ(pc_peekb(a.seg, a.off), 0xCB) << "a far return where the routine lies";
    pc_far_call(b);
    EXPECT_EQ(called, 2);
    pc_far_call(FarPtr{uint16_t(a.seg + 1), uint16_t(a.off - 16)});  // the same place, spelt otherwise
    EXPECT_EQ(called, 1);
    called = 0;
    pc_far_call(FarPtr{a.seg, uint16_t(a.off + 1)});
    pc_far_call(FarPtr{0x1234, 0x5678});
    pc_far_call(FarPtr{0, 0});
    EXPECT_EQ(called, 0) << "no routine lies there";
    pc_boot_headless();
    EXPECT_TRUE(pc_code_address(first) == a) << "addresses survive a reboot";
}

using RestartDeathTest = ::testing::Test;

TEST_F(RestartDeathTest, RestartEntryEndsTheProgramAtOnce) {
    EXPECT_EXIT(
        {
            pc_boot_headless();
            pc_far_call(FarPtr{0xFFFF, 0x0000});
        },
        ::testing::ExitedWithCode(pc_restart_status), "restarted");
    EXPECT_EXIT(
        {
            pc_boot_headless();
            pc_far_call(FarPtr{0xF000, 0xFFF0});
        },
        ::testing::ExitedWithCode(pc_restart_status), "");
}

}  // namespace
