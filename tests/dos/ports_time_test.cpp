// Ports, the speaker, waits, the pseudo-registers, video modes, the end of a
// program through DOS, and the flush of function 0Ch.
#include <gtest/gtest.h>

#include "headless.h"
#include "pc.h"

#include "dos.h"

namespace {

unsigned video_mode() {
    union REGS r = {};
    r.h.ah = 0x0F;
    int86(0x10, &r, &r);
    return r.h.al;
}

void set_mode(unsigned char mode) {
    union REGS r = {};
    r.h.al = mode;
    int86(0x10, &r, &r);
}

TEST(PortsAndTime, SoundAndNosoundDriveTheSpeaker) {
    HeadlessHost& host = pc_boot_headless();
    sound(440);
    EXPECT_EQ(inportb(0x61) & 3, 3);
    delay(200);
    nosound();
    EXPECT_EQ(inp(0x61) & 3, 0);
    ASSERT_EQ(host.tones().size(), 1u);
    EXPECT_NEAR(host.tones()[0].hz, 440.0, 1.0);
    EXPECT_GE(host.tones()[0].length_ms, 200);
    EXPECT_EQ(inportb(0x3F8), 0xFF);  // no serial port
    EXPECT_EQ(outp(0x61, 0x103), 0x03);
    // Words: the low byte at the port, the high byte at the next one.
    EXPECT_EQ(inport(0x3F8), 0xFFFF);
    outport(0x60, 0x0300);  // 60h ignores the low byte; 61h gets 03h
    EXPECT_EQ(inport(0x61) & 0xFF, 0x03);
    disable();
    enable();
}

TEST(PortsAndTime, DelayWaitsOnThePcsClock) {
    HeadlessHost& host = pc_boot_headless();
    int64_t start = host.now_ms();
    delay(1500);
    EXPECT_GE(host.now_ms() - start, 1500);
}

TEST(PortsAndTime, PseudoRegistersWithGeninterrupt) {
    HeadlessHost& host = pc_boot_headless();
    _AH = 0x0E;  // teletype
    _AL = 'G';
    geninterrupt(0x10);
    EXPECT_EQ(host.char_at(1, 1), 'G');
    _AH = 0x0F;
    geninterrupt(0x10);
    EXPECT_EQ(_AL, 3);
    EXPECT_EQ(_AH, 80);
    _AH = 0x01;
    geninterrupt(0x16);
    EXPECT_TRUE(_FLAGS & 0x40);  // no key
}

TEST(PortsAndTime, ModeSetOnTheColourAdapter) {
    HeadlessHost& host = pc_boot_headless();
    pc_pokeb(0xB800, 0, 'x');
    set_mode(0x02);
    EXPECT_EQ(video_mode(), 2u);
    EXPECT_EQ(host.char_at(1, 1), ' ');  // cleared
    pc_pokeb(0xB800, 0, 'y');
    set_mode(0x6A);  // a Super VGA mode this adapter lacks: ignored
    set_mode(0x07);  // the monochrome mode: ignored
    EXPECT_EQ(video_mode(), 2u);
    EXPECT_EQ(host.char_at(1, 1), 'y');
    set_mode(0x83);  // bit 7: the screen is kept
    EXPECT_EQ(video_mode(), 3u);
    EXPECT_EQ(host.char_at(1, 1), 'y');
}

TEST(PortsAndTime, ModeSetOnTheMonochromeAdapter) {
    PcSettings s;
    s.display = DisplayKind::mono;
    pc_boot_headless(s);
    set_mode(0x03);
    EXPECT_EQ(video_mode(), 7u);
    set_mode(0x07);
    EXPECT_EQ(video_mode(), 7u);
}

TEST(PortsAndTime, FunctionFourCEndsTheProgramWithItsStatus) {
    EXPECT_EXIT(
        {
            pc_boot_headless();
            union REGS r = {};
            r.x.ax = 0x4C07;
            intdos(&r, &r);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST(PortsAndTime, FunctionZeroCEmptiesTheInputFirst) {
    HeadlessHost& host = pc_boot_headless();
    host.type("x");
    union REGS r = {};
    r.h.ah = 0x0B;
    intdos(&r, &r);
    ASSERT_EQ(r.h.al, 0xFF);  // x waits
    host.type("y");
    host.wait(10);
    host.type("z");
    r.x.ax = 0x0C07;  // empty the input, then wait for a character
    intdos(&r, &r);
    EXPECT_EQ(r.h.al, 'z');
    EXPECT_EQ(r.h.ah, 0x0C);
}

}  // namespace
