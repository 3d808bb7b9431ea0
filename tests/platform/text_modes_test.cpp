// The text modes of the colour and monochrome adapters and the ROM fonts of
// the EGA and VGA: what a mode set or a font load leaves in the BIOS data
// area, in video memory and in what the hosts are shown (the frame, the
// screen dump and the snapshot a drawing thread takes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bios_data_area.h"
#include "headless.h"
#include "machine.h"
#include "pc.h"

namespace {

Regs video(uint8_t ah, uint8_t al = 0, uint8_t bl = 0) {
    Regs r{};
    r.h.ah = ah;
    r.h.al = al;
    r.h.bl = bl;
    pc_int86(0x10, &r, &r);
    return r;
}

struct Bda {
    uint8_t mode;
    uint16_t cols, page_size;
    uint8_t rows_minus_1;
    uint16_t char_height;
    bool operator==(const Bda&) const = default;
};
void PrintTo(const Bda& b, std::ostream* os) {
    *os << "mode " << int(b.mode) << ", " << b.cols << " columns, " << int(b.rows_minus_1) + 1
        << " rows, page " << b.page_size << " bytes, " << b.char_height << " lines a character";
}
Bda bda_now() {
    return {pc_peekb(bda::segment, bda::video_mode), pc_peekw(bda::segment, bda::video_cols),
            pc_peekw(bda::segment, bda::video_page_size), pc_peekb(bda::segment, bda::video_rows_minus_1),
            pc_peekw(bda::segment, bda::char_height)};
}

TEST(TextModes, ModeSetsAndFontLoadsOnEachAdapter) {
    struct Call {
        uint8_t ah, al, bl;
    };
    struct Case {
        const char* name;
        DisplayKind display;
        std::vector<Call> calls;
        Bda want;
    };
    const Case cases[] = {
        {"VGA as booted", DisplayKind::colour, {}, {3, 80, 4096, 24, 16}},
        {"mode 0", DisplayKind::colour, {{0, 0x00, 0}}, {0, 40, 2048, 24, 16}},
        {"mode 1", DisplayKind::colour, {{0, 0x01, 0}}, {1, 40, 2048, 24, 16}},
        {"mode 2", DisplayKind::colour, {{0, 0x01, 0}, {0, 0x02, 0}}, {2, 80, 4096, 24, 16}},
        {"VGA 8 x 8 font: 50 rows", DisplayKind::colour, {{0, 3, 0}, {0x11, 0x12, 0}}, {3, 80, 8192, 49, 8}},
        {"VGA 8 x 14 font: 28 rows", DisplayKind::colour, {{0, 3, 0}, {0x11, 0x11, 0}}, {3, 80, 6144, 27, 14}},
        {"VGA 8 x 16 font: 25 rows again", DisplayKind::colour, {{0x11, 0x12, 0}, {0x11, 0x14, 0}},
         {3, 80, 4096, 24, 16}},
        {"VGA at 350 lines, 8 x 8 font: 43 rows", DisplayKind::colour,
         {{0x12, 1, 0x30}, {0, 3, 0}, {0x11, 0x12, 0}},
         {3, 80, 8192, 42, 8}},
        {"VGA 40 columns, 8 x 8 font", DisplayKind::colour, {{0, 1, 0}, {0x11, 0x12, 0}}, {1, 40, 4096, 49, 8}},
        {"a mode set after a font load: 25 rows", DisplayKind::colour, {{0x11, 0x12, 0}, {0, 3, 0}},
         {3, 80, 4096, 24, 16}},
        {"EGA as booted", DisplayKind::ega_mono, {}, {3, 80, 4096, 24, 14}},
        {"EGA 8 x 8 font: 43 rows", DisplayKind::ega_mono, {{0x11, 0x12, 0}}, {3, 80, 8192, 42, 8}},
        {"EGA has no 8 x 16 font", DisplayKind::ega_mono, {{0x11, 0x14, 0}}, {3, 80, 4096, 24, 14}},
        {"EGA 40 columns", DisplayKind::ega_mono, {{0, 0, 0}}, {0, 40, 2048, 24, 14}},
        {"monochrome adapter", DisplayKind::mono, {}, {7, 80, 4096, 24, 14}},
        {"monochrome: no 40-column mode", DisplayKind::mono, {{0, 1, 0}}, {7, 80, 4096, 24, 14}},
        {"monochrome: no fonts", DisplayKind::mono, {{0x11, 0x12, 0}}, {7, 80, 4096, 24, 14}},
        {"colour adapter: no mode 7", DisplayKind::colour, {{0, 7, 0}}, {3, 80, 4096, 24, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcSettings s;
        s.display = c.display;
        HeadlessHost& host = pc_boot_headless(s);
        for (const Call& call : c.calls) video(call.ah, call.al, call.bl);
        EXPECT_EQ(bda_now(), c.want);
        // The mode as function 0Fh and 11h/30h report it, and the screen the hosts see.
        Regs r = video(0x0F);
        EXPECT_EQ(r.h.al, c.want.mode);
        EXPECT_EQ(r.h.ah, c.want.cols);
        if (c.display != DisplayKind::mono) {
            r = video(0x11, 0x30);
            EXPECT_EQ(r.x.cx, c.want.char_height);
            EXPECT_EQ(r.h.dl, c.want.rows_minus_1);
        }
        const VideoFrame f = current_frame();
        EXPECT_EQ(f.cols, c.want.cols);
        EXPECT_EQ(f.rows, c.want.rows_minus_1 + 1);
        EXPECT_EQ(f.stride, c.want.mode <= 1 ? 40 : 80);
        EXPECT_EQ(f.wide, c.want.mode <= 1);
        EXPECT_EQ(host.row_text(1).size(), size_t(c.want.cols));
    }
}

TEST(TextModes, FortyColumnRowsAreFortyCellsApartInVideoMemory) {
    HeadlessHost& host = pc_boot_headless();
    video(0x00, 0x01);
    // The BIOS writes at the cursor: row 2, column 40 lies 1 x 80 + 39 x 2 bytes in.
    Regs r{};
    r.h.ah = 0x02;
    r.h.dh = 1;
    r.h.dl = 39;
    pc_int86(0x10, &r, &r);
    r = Regs{};
    r.h.ah = 0x09;
    r.h.al = 'Z';
    r.h.bl = 0x1E;
    r.x.cx = 2;  // the second one wraps to row 3, column 1
    pc_int86(0x10, &r, &r);
    EXPECT_EQ(pc_peekb(0xB800, 80 + 78), 'Z');
    EXPECT_EQ(pc_peekb(0xB800, 80 + 79), 0x1E);
    EXPECT_EQ(pc_peekb(0xB800, 160), 'Z');
    EXPECT_EQ(host.char_at(40, 2), 'Z');
    EXPECT_EQ(host.char_at(1, 3), 'Z');
    EXPECT_EQ(host.attr_at(1, 3), 0x1E);
    EXPECT_EQ(host.char_at(41, 2), 0) << "off the 40-column screen";

    // Teletype output wraps at column 40 and scrolls the 40-cell rows.
    r = Regs{};
    r.h.ah = 0x02;
    r.h.dh = 24;
    r.h.dl = 38;
    pc_int86(0x10, &r, &r);
    for (char ch : std::string("ab")) {
        r = Regs{};
        r.h.ah = 0x0E;
        r.h.al = uint8_t(ch);
        pc_int86(0x10, &r, &r);
    }
    EXPECT_EQ(host.row_text(24), std::string(38, ' ') + "ab");
    EXPECT_EQ(host.row_text(2), "Z" + std::string(39, ' ')) << "scrolled up one row";

    const std::string dump = host.screen_text();
    EXPECT_EQ(dump.size(), size_t(25 * 41)) << "40 characters and a newline a row";
}

TEST(TextModes, SetModeClearsUnlessBitSevenAndKeepsTheCellsWithIt) {
    HeadlessHost& host = pc_boot_headless();
    pc_pokeb(0xB800, 0, 'Q');
    video(0x00, 0x81);  // 40 columns, keep video memory
    EXPECT_EQ(host.char_at(1, 1), 'Q');
    video(0x00, 0x01);
    EXPECT_EQ(host.char_at(1, 1), ' ');
    EXPECT_EQ(host.attr_at(40, 25), 0x07);
}

TEST(TextModes, DisplayCombinationAndEgaInformationAgree) {
    struct Case {
        const char* name;
        DisplayKind display;
        bool vga;          // function 1Ah answers (AL = 1Ah)
        uint8_t ega_bh;    // 12h BL = 10h: 0 colour, 1 mono; FFh: no answer
    };
    const Case cases[] = {
        {"VGA", DisplayKind::colour, true, 0},
        {"EGA, monochrome display", DisplayKind::ega_mono, false, 1},
        {"monochrome adapter", DisplayKind::mono, false, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcSettings s;
        s.display = c.display;
        pc_boot_headless(s);
        Regs r{};
        r.x.ax = 0x1A00;
        r.x.bx = 0x5555;
        pc_int86(0x10, &r, &r);
        if (c.vga) {
            EXPECT_EQ(r.h.al, 0x1A);
            EXPECT_EQ(r.h.bl, 0x08) << "VGA with a colour display";
            EXPECT_EQ(r.h.bh, 0x00);
        } else {
            EXPECT_EQ(r.x.ax, 0x1A00) << "no VGA BIOS: unchanged";
            EXPECT_EQ(r.x.bx, 0x5555);
        }
        r = Regs{};
        r.h.ah = 0x12;
        r.h.bl = 0x10;
        r.h.bh = 0xFF;
        pc_int86(0x10, &r, &r);
        EXPECT_EQ(r.h.bh, c.ega_bh);
        // Scan line selection is the VGA's alone.
        r = Regs{};
        r.x.ax = 0x1202;
        r.h.bl = 0x30;
        pc_int86(0x10, &r, &r);
        EXPECT_EQ(r.h.al, c.vga ? 0x12 : 0x02);
    }
}

TEST(TextModes, BootingWithFiftyRowsIsTheEightByEightFont) {
    PcSettings s;
    s.rows = 50;
    pc_boot_headless(s);
    EXPECT_EQ(bda_now(), (Bda{3, 80, 8192, 49, 8}));
    video(0x00, 0x03);
    EXPECT_EQ(bda_now(), (Bda{3, 80, 4096, 24, 16})) << "a mode set gives 25 rows";
}

}  // namespace
