// The planar modes as programs that write A000h themselves see them: the
// map mask, write modes 0-3, set/reset, the bit mask, the data rotate and
// function, read modes 0 and 1 and the latches, through plain pointers into
// the PC's memory and through the far constant's segment view.
#include <gtest/gtest.h>

#include <cstring>

#include "far_views.h"
#include "headless.h"
#include "memory_access.h"
#include "pc.h"
#include "vga.h"

namespace {

void seq(uint8_t index, uint8_t value) {
    pc_outportb(0x3C4, index);
    pc_outportb(0x3C5, value);
}

void gc(uint8_t index, uint8_t value) {
    pc_outportb(0x3CE, index);
    pc_outportb(0x3CF, value);
}

struct PlanarWindow : ::testing::Test {
    void SetUp() override {
        pc_boot_headless();
        Regs r{};
        r.x.ax = 0x0012;
        pc_int86(0x10, &r, &r);
        window = pcmem::base() + 0xA0000;
    }
    void TearDown() override {
        Regs r{};
        r.x.ax = 0x0003;  // the window's addresses are plain memory again
        pc_int86(0x10, &r, &r);
    }
    // The 8 pixels of byte `offset` of mode 12h (80 bytes a row).
    void expect_byte_pixels(uint32_t offset, const uint8_t (&want)[8]) {
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(vga_read_pixel(int(offset % 80) * 8 + i, int(offset / 80)), want[i]) << "pixel " << i;
    }
    volatile uint8_t* window = nullptr;
};

TEST_F(PlanarWindow, MapMaskSelectsThePlanesAWriteReaches) {
    seq(2, 0x02);  // plane 1 only
    window[0] = 0xF0;
    expect_byte_pixels(0, {2, 2, 2, 2, 0, 0, 0, 0});
    seq(2, 0x0C);  // planes 2 and 3
    window[0] = 0x3C;
    expect_byte_pixels(0, {2, 2, 14, 14, 12, 12, 0, 0});
    // Read mode 0: the plane read map select names.
    gc(4, 1);
    EXPECT_EQ(window[0], 0xF0);
    gc(4, 3);
    EXPECT_EQ(window[0], 0x3C);
    gc(4, 0);
    EXPECT_EQ(window[0], 0x00);
}

TEST_F(PlanarWindow, FarConstantViewAndPcPokeReachThePlanesToo) {
    if (!far_view_mapped(0xA000)) GTEST_SKIP() << "no segment view here";
    auto* view = reinterpret_cast<volatile uint8_t*>(uintptr_t(0xA000) << 16);
    view[80 * 3 + 1] = 0x81;  // all four planes: colour 15
    EXPECT_EQ(vga_read_pixel(8, 3), 15);
    EXPECT_EQ(vga_read_pixel(15, 3), 15);
    EXPECT_EQ(vga_read_pixel(9, 3), 0);
    pc_pokeb(0xA000, 5, 0xFF);
    EXPECT_EQ(vga_read_pixel(40, 0), 15);
    gc(4, 2);
    EXPECT_EQ(pc_peekb(0xA000, 5), 0xFF);
}

// The usual pixel of the time: set/reset gives the colour, the bit mask the
// pixel, a read loads the latches so the byte's other pixels stay.
TEST_F(PlanarWindow, SetResetBitMaskAndTheLatches) {
    vga_fill_span(0, 7, 0, 9);
    gc(0, 0x06);  // colour 6
    gc(1, 0x0F);  // set/reset on every plane
    gc(8, 0x10);  // pixel 3
    (void)window[0];
    window[0] = 0x00;  // the data do not matter
    expect_byte_pixels(0, {9, 9, 9, 6, 9, 9, 9, 9});
    // A read-modify-write instruction (or byte [mem], FFh) reads first: the latches load.
    gc(8, 0x01);
    uint8_t* at = const_cast<uint8_t*>(window);
    asm volatile("orb $0xFF, %0" : "+m"(*at));
    expect_byte_pixels(0, {9, 9, 9, 6, 9, 9, 9, 6});
}

// Write mode 1 copies the latches: a program copies a row of all four
// planes with one byte move per byte.
TEST_F(PlanarWindow, WriteModeOneCopiesWithTheLatches) {
    for (int x = 0; x < 640; ++x) vga_write_pixel(x, 0, uint8_t((x * 7 + x / 13) & 15));
    gc(5, 0x01);
    for (uint32_t i = 0; i < 80; ++i) window[80 * 10 + i] = window[i];
    gc(5, 0x00);
    for (int x = 0; x < 640; ++x) ASSERT_EQ(vga_read_pixel(x, 10), vga_read_pixel(x, 0)) << x;
    EXPECT_EQ(vga_read_pixel(0, 9), 0);
}

// Write mode 2: the data's bits 0-3 are the colour, under the bit mask.
// Write mode 3: the rotated data ANDed with the bit mask chooses the pixels
// that take set/reset's colour.
TEST_F(PlanarWindow, WriteModesTwoAndThree) {
    vga_fill_span(0, 15, 0, 1);
    gc(5, 0x02);
    gc(8, 0xC0);
    (void)window[0];
    window[0] = 0x0A;
    expect_byte_pixels(0, {10, 10, 1, 1, 1, 1, 1, 1});
    gc(5, 0x03);
    gc(8, 0xFF);
    gc(0, 0x04);  // colour 4
    gc(3, 0x01);  // rotate right by one
    (void)window[1];
    window[1] = 0x03;  // rotated: 0x81
    expect_byte_pixels(1, {4, 1, 1, 1, 1, 1, 1, 4});
}

// The data rotate register's functions AND, OR and XOR act on the latches.
TEST_F(PlanarWindow, LogicalFunctions) {
    struct { uint8_t function; uint8_t want; } cases[] = {{0x08, 0x05 & 0x0C}, {0x10, 0x05 | 0x0C}, {0x18, 0x05 ^ 0x0C}};
    for (const auto& c : cases) {
        vga_fill_span(0, 7, 0, 0x05);
        gc(0, 0x0C);
        gc(1, 0x0F);
        gc(3, c.function);
        (void)window[0];
        window[0] = 0;
        EXPECT_EQ(vga_read_pixel(0, 0), c.want) << int(c.function);
        EXPECT_EQ(vga_read_pixel(7, 0), c.want);
    }
}

// Read mode 1: a bit is set where the pixel has the colour compare's colour
// on the planes colour don't care takes.
TEST_F(PlanarWindow, ReadModeOneComparesColours) {
    const uint8_t colours[8] = {3, 7, 3, 11, 0, 3, 15, 3};
    for (int x = 0; x < 8; ++x) vga_write_pixel(x, 0, colours[x]);
    gc(5, 0x08);
    gc(2, 0x03);
    gc(7, 0x0F);
    EXPECT_EQ(window[0], 0xA5);  // 3 at pixels 0, 2, 5, 7
    gc(7, 0x03);  // planes 0 and 1 only: 7, 11 and 15 match too
    EXPECT_EQ(window[0], 0xF7);
}

// A library routine's wide stores and string moves reach every byte.
TEST_F(PlanarWindow, MemsetAndMemcpyThroughTheWindow) {
    seq(2, 0x0F);
    std::memset(const_cast<uint8_t*>(window) + 160, 0xFF, 80);  // row 2 in colour 15
    for (int x = 0; x < 640; x += 37) EXPECT_EQ(vga_read_pixel(x, 2), 15) << x;
    EXPECT_EQ(vga_read_pixel(639, 2), 15);
    EXPECT_EQ(vga_read_pixel(0, 3), 0);
    uint8_t row[80];
    gc(4, 3);
    std::memcpy(row, const_cast<uint8_t*>(window) + 160, sizeof row);
    for (uint8_t b : row) EXPECT_EQ(b, 0xFF);
}

// A store of what a read would give back still reaches every plane: a
// memset of 0 over pixels whose plane 0 (the one read) is already 0, and
// of FFh over pixels whose plane 0 is all ones.
TEST_F(PlanarWindow, StoresOfTheValueReadBackStillWrite) {
    vga_fill_span(0, 639, 20, 2);  // plane 1 only
    vga_fill_span(0, 639, 21, 1);  // plane 0 only
    seq(2, 0x0F);
    std::memset(const_cast<uint8_t*>(window) + 80 * 20, 0x00, 80);
    std::memset(const_cast<uint8_t*>(window) + 80 * 21, 0xFF, 80);
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(vga_read_pixel(x, 20), 0) << x;
        ASSERT_EQ(vga_read_pixel(x, 21), 15) << x;
    }
    window[80 * 22 + 3] = 0x00;  // a byte store of 0 over 0
    EXPECT_EQ(vga_read_pixel(24, 22), 0);
}

}  // namespace
