// The PC's memory: far pointers wrap at 1 MiB, the ROM ignores writes, the
// BIOS data area is laid out as the BIOS leaves it for each display and
// screen size, and the conventional-memory heap hands out and takes back blocks.
#include <gtest/gtest.h>

#include <vector>

#include "bios_data_area.h"
#include "headless.h"
#include "pc.h"

namespace {

TEST(FarPointers, WrapAtOneMegabyte) {
    pc_boot_headless();
    // FFFF:0010 is linear 00000h, as on an 8086 without the A20 line.
    pc_pokeb(0xFFFF, 0x0010, 0x5A);
    EXPECT_EQ(pc_peekb(0x0000, 0x0000), 0x5A);
    EXPECT_EQ(pc_linear(FarPtr{0xFFFF, 0xFFFF}), 0x0FFEFu);
    pc_pokeb(0xFFFF, 0xFFFF, 0xA5);
    EXPECT_EQ(pc_peekb(0x0FFE, 0x000F), 0xA5);
    // Two spellings of one address are the same byte.
    pc_pokeb(0x1234, 0x0005, 0x77);
    EXPECT_EQ(pc_peekb(0x1000, 0x2345), 0x77);
}

TEST(FarPointers, WordHighByteWrapsWithinTheSegment) {
    pc_boot_headless();
    pc_pokew(0x3000, 0xFFFF, 0xBEEF);
    EXPECT_EQ(pc_peekb(0x3000, 0xFFFF), 0xEF);
    EXPECT_EQ(pc_peekb(0x3000, 0x0000), 0xBE);
    EXPECT_EQ(pc_peekw(0x3000, 0xFFFF), 0xBEEF);
}

TEST(FarPointers, RomIgnoresWrites) {
    pc_boot_headless();
    uint8_t model = pc_peekb(0xF000, 0xFFFE);
    EXPECT_EQ(model, 0xFC);
    pc_pokeb(0xF000, 0xFFFE, 0x00);
    pc_pokew(0xF000, 0x1000, 0x1234);
    EXPECT_EQ(pc_peekb(0xF000, 0xFFFE), model);
    EXPECT_EQ(pc_peekw(0xF000, 0x1000), 0x0000);
    // The byte below the ROM is ordinary memory.
    pc_pokeb(0xEFFF, 0x000F, 0x42);
    EXPECT_EQ(pc_peekb(0xEFFF, 0x000F), 0x42);
}

TEST(FarPointers, RebootClearsMemory) {
    pc_boot_headless();
    pc_pokeb(0x5000, 0, 0x99);
    pc_boot_headless();
    EXPECT_EQ(pc_peekb(0x5000, 0), 0);
}

struct BdaCase {
    DisplayKind display;
    int rows;
    uint8_t mode;
    uint16_t crtc;
    uint16_t video_segment;
};

class BiosDataArea : public ::testing::TestWithParam<BdaCase> {};

TEST_P(BiosDataArea, DescribesTheScreen) {
    const BdaCase& c = GetParam();
    PcSettings s;
    s.display = c.display;
    s.cols = 80;
    s.rows = c.rows;
    HeadlessHost& host = pc_boot_headless(s);
    EXPECT_EQ(pc_peekb(bda::segment, bda::video_mode), c.mode);
    EXPECT_EQ(pc_peekw(bda::segment, bda::video_cols), 80);
    EXPECT_EQ(pc_peekb(bda::segment, bda::video_rows_minus_1), c.rows - 1);
    EXPECT_EQ(pc_peekw(bda::segment, bda::crtc_port), c.crtc);
    EXPECT_EQ(pc_peekw(bda::segment, bda::cursor_pos), 0);
    // The screen is read back from the adapter's own segment.
    pc_pokeb(c.video_segment, uint16_t(((c.rows - 1) * 80 + 79) * 2), 'Z');
    EXPECT_EQ(host.char_at(80, c.rows), 'Z');
    EXPECT_EQ(host.row_text(c.rows).size(), 80u) << "one glyph per column, blank after mode set";
}

INSTANTIATE_TEST_SUITE_P(
    DisplaysAndSizes, BiosDataArea,
    ::testing::Values(BdaCase{DisplayKind::colour, 25, 3, 0x3D4, 0xB800},
                      BdaCase{DisplayKind::colour, 43, 3, 0x3D4, 0xB800},
                      BdaCase{DisplayKind::colour, 50, 3, 0x3D4, 0xB800},
                      BdaCase{DisplayKind::ega_mono, 25, 3, 0x3D4, 0xB800},
                      BdaCase{DisplayKind::mono, 25, 7, 0x3B4, 0xB000}));

TEST(BiosDataAreaBoot, KeyboardPrintersAndMemory) {
    PcSettings s;
    s.printers[1] = PrinterSetting{PrinterSetting::Kind::file, "/dev/null"};
    pc_boot_headless(s);
    EXPECT_EQ(pc_peekw(bda::segment, bda::kbd_head), 0x1E);
    EXPECT_EQ(pc_peekw(bda::segment, bda::kbd_tail), 0x1E);
    EXPECT_EQ(pc_peekw(bda::segment, bda::kbd_buffer_start_ptr), 0x1E);
    EXPECT_EQ(pc_peekw(bda::segment, bda::kbd_buffer_end_ptr), 0x3E);
    EXPECT_EQ(pc_peekw(bda::segment, bda::printer_ports + 0), 0);
    EXPECT_NE(pc_peekw(bda::segment, bda::printer_ports + 2), 0) << "LPT2 is attached";
    EXPECT_EQ(pc_peekw(bda::segment, bda::printer_ports + 4), 0);
    EXPECT_EQ(pc_peekw(bda::segment, bda::equipment) >> 14, 1) << "one printer";
    EXPECT_EQ(pc_peekw(bda::segment, bda::memory_kb), 640);
}

TEST(Heap, BlocksLieInFreeConventionalMemoryAndDoNotOverlap) {
    pc_boot_headless();
    std::vector<FarPtr> blocks;
    for (uint32_t size : {1u, 16u, 17u, 1000u, 65536u}) {
        FarPtr b = pc_alloc(size);
        ASSERT_FALSE(b == (FarPtr{0, 0})) << size;
        uint32_t start = pc_linear(b);
        EXPECT_GE(start, 0x20000u) << "above the program";
        EXPECT_LE(start + size, 0xA0000u) << "below video memory";
        for (FarPtr other : blocks) EXPECT_NE(pc_linear(other), start);
        blocks.push_back(b);
    }
    // Consecutive first-fit blocks follow one another, each rounded to paragraphs.
    EXPECT_EQ(pc_linear(blocks[1]) - pc_linear(blocks[0]), 16u);
    EXPECT_EQ(pc_linear(blocks[2]) - pc_linear(blocks[1]), 16u);
    EXPECT_EQ(pc_linear(blocks[3]) - pc_linear(blocks[2]), 32u);
    EXPECT_TRUE(pc_alloc(0) == (FarPtr{0, 0}));
}

TEST(Heap, ExhaustionFreeAndReuse) {
    pc_boot_headless();
    const uint32_t chunk = 100 * 1024;
    std::vector<FarPtr> blocks;
    for (;;) {
        FarPtr b = pc_alloc(chunk);
        if (b == (FarPtr{0, 0})) break;
        blocks.push_back(b);
        ASSERT_LT(blocks.size(), 10u);
    }
    EXPECT_GE(blocks.size(), 4u) << "about 480 KiB are free";
    // Pointers the heap did not hand out are ignored.
    pc_free(FarPtr{0, 0});
    pc_free(FarPtr{blocks[1].seg, 1});
    pc_free(FarPtr{uint16_t(blocks[1].seg + 1), 0});
    pc_free(FarPtr{0xB800, 0});
    EXPECT_TRUE(pc_alloc(chunk) == (FarPtr{0, 0}));
    // A freed block is found again by first fit; a double free is ignored.
    pc_free(blocks[1]);
    pc_free(blocks[1]);
    FarPtr again = pc_alloc(chunk);
    EXPECT_TRUE(again == blocks[1]);
    EXPECT_TRUE(pc_alloc(chunk) == (FarPtr{0, 0}));
    // Freed neighbours join, so everything freed makes one large block again.
    for (FarPtr b : blocks) pc_free(b);
    EXPECT_FALSE(pc_alloc(chunk * uint32_t(blocks.size())) == (FarPtr{0, 0}));
}

}  // namespace
