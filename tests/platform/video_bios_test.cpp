// Video BIOS interrupt 10h: mode, cursor, scrolling, character I/O,
// teletype and the EGA information call on each kind of display.
#include <gtest/gtest.h>

#include <string>

#include "bios_data_area.h"
#include "headless.h"
#include "pc.h"

namespace {

Regs video(uint8_t ah, uint8_t al = 0, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r{};
    r.h.ah = ah;
    r.h.al = al;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    pc_int86(0x10, &r, &r);
    return r;
}

void put(int col, int row, uint8_t ch, uint8_t attr) {
    uint16_t off = uint16_t(((row - 1) * 80 + (col - 1)) * 2);
    pc_pokeb(0xB800, off, ch);
    pc_pokeb(0xB800, uint16_t(off + 1), attr);
}

// Marks every cell with its own row letter, attribute = row.
void fill_rows(int rows) {
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 80; ++c) put(c, r, uint8_t('A' + (r - 1) % 26), uint8_t(r));
}

TEST(VideoBios, ReadModeOnEachDisplay) {
    struct Case { DisplayKind d; uint8_t mode; } cases[] = {
        {DisplayKind::colour, 3}, {DisplayKind::ega_mono, 3}, {DisplayKind::mono, 7}};
    for (const Case& c : cases) {
        PcSettings s;
        s.display = c.d;
        pc_boot_headless(s);
        Regs r = video(0x0F, 0, 0x0500);
        EXPECT_EQ(r.h.al, c.mode);
        EXPECT_EQ(r.h.ah, 80);
        EXPECT_EQ(r.h.bh, 0) << "page 0";
    }
}

TEST(VideoBios, EgaInformation) {
    PcSettings s;
    pc_boot_headless(s);
    Regs r = video(0x12, 0, 0xFF10);
    EXPECT_EQ(r.h.bh, 0) << "colour";
    EXPECT_EQ(r.h.bl, 3);

    s.display = DisplayKind::ega_mono;
    pc_boot_headless(s);
    r = video(0x12, 0, 0x0010);
    EXPECT_EQ(r.h.bh, 1) << "monochrome display";

    // The monochrome adapter has no EGA BIOS: the registers come back unchanged.
    s.display = DisplayKind::mono;
    pc_boot_headless(s);
    r = video(0x12, 0x34, 0x5610, 0x789A, 0xBCDE);
    EXPECT_EQ(r.x.ax, 0x1234);
    EXPECT_EQ(r.x.bx, 0x5610);
    EXPECT_EQ(r.x.cx, 0x789A);
    EXPECT_EQ(r.x.dx, 0xBCDE);
}

TEST(VideoBios, CursorShapeAndPosition) {
    HeadlessHost& host = pc_boot_headless();
    video(0x01, 0, 0, 0x1000);
    EXPECT_EQ(pc_peekb(bda::segment, bda::cursor_start_line), 0x10);
    EXPECT_EQ(pc_peekb(bda::segment, bda::cursor_end_line), 0x00);

    video(0x02, 0, 0, 0, 0x0A05);  // row 10, column 5
    EXPECT_EQ(pc_peekw(bda::segment, bda::cursor_pos), 0x0A05);
    EXPECT_EQ(host.cursor_col(), 6);
    EXPECT_EQ(host.cursor_row(), 11);
    Regs r = video(0x03);
    EXPECT_EQ(r.h.dh, 10);
    EXPECT_EQ(r.h.dl, 5);
    EXPECT_EQ(r.h.ch, 0x10);
    EXPECT_EQ(r.h.cl, 0x00);

    // 255/255 parks the cursor off the screen; it reads back as stored.
    video(0x02, 0, 0, 0, 0xFFFF);
    r = video(0x03);
    EXPECT_EQ(r.x.dx, 0xFFFF);
    EXPECT_EQ(host.cursor_col(), 256);
}

TEST(VideoBios, ScrollUpWithZeroBlanksTheRectangleOnly) {
    HeadlessHost& host = pc_boot_headless();
    fill_rows(25);
    video(0x06, 0, 0x1F00, 0x0203, 0x0405);  // rows 2-4, columns 3-5, attribute 1Fh
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            bool inside = r >= 3 && r <= 5 && c >= 4 && c <= 6;
            ASSERT_EQ(host.char_at(c, r), inside ? ' ' : 'A' + (r - 1)) << c << "," << r;
            ASSERT_EQ(host.attr_at(c, r), inside ? 0x1F : r) << c << "," << r;
        }
    // A corner beyond the screen is clipped to it: the whole screen blanks.
    video(0x06, 0, 0x0700, 0x0000, 0xFFFF);
    std::string blank;
    for (int i = 0; i < 25; ++i) blank += std::string(80, ' ') + "\n";
    EXPECT_EQ(host.screen_text(), blank);
    EXPECT_EQ(host.attr_at(80, 25), 0x07);
}

TEST(VideoBios, ScrollUpAndDownByLines) {
    HeadlessHost& host = pc_boot_headless();
    fill_rows(25);
    video(0x06, 2, 0x7000, 0x0000, 0x0409);  // rows 0-4, columns 0-9 up by 2
    EXPECT_EQ(host.char_at(1, 1), 'C');
    EXPECT_EQ(host.char_at(10, 3), 'E');
    EXPECT_EQ(host.char_at(1, 4), ' ');
    EXPECT_EQ(host.attr_at(1, 5), 0x70);
    EXPECT_EQ(host.char_at(11, 1), 'A') << "outside the window";
    EXPECT_EQ(host.char_at(1, 6), 'F');

    fill_rows(25);
    video(0x07, 1, 0x0700, 0x0A00, 0x0C4F);  // rows 10-12 down by 1
    EXPECT_EQ(host.char_at(1, 11), ' ');
    EXPECT_EQ(host.char_at(1, 12), 'K');
    EXPECT_EQ(host.char_at(80, 13), 'L');
    EXPECT_EQ(host.char_at(1, 14), 'N');
}

TEST(VideoBios, ReadAndWriteCharacterAtCursor) {
    HeadlessHost& host = pc_boot_headless();
    video(0x02, 0, 0, 0, 0x0127);  // row 1, column 39
    video(0x09, 'x', 0x004E, 3);
    EXPECT_EQ(host.row_text(2).substr(39, 4), "xxx ");
    EXPECT_EQ(host.attr_at(40, 2), 0x4E);
    EXPECT_EQ(host.attr_at(42, 2), 0x4E);
    EXPECT_EQ(host.attr_at(43, 2), 0x07);
    EXPECT_EQ(host.cursor_col(), 40) << "function 09h leaves the cursor";
    Regs r = video(0x08);
    EXPECT_EQ(r.x.ax, 0x4E78);
    // A count past the end of the row goes on at the start of the next.
    video(0x02, 0, 0, 0, 0x024E);
    video(0x09, '#', 0x0007, 4);
    EXPECT_EQ(host.char_at(79, 3), '#');
    EXPECT_EQ(host.char_at(2, 4), '#');
    EXPECT_EQ(host.char_at(3, 4), ' ');
}

TEST(VideoBios, TeletypeWrapsAndScrolls) {
    HeadlessHost& host = pc_boot_headless();
    video(0x02, 0, 0, 0, 0x184E);  // row 24, column 78
    video(0x0E, 'a');
    video(0x0E, 'b');
    EXPECT_EQ(host.cursor_row(), 25) << "the last row scrolled up";
    EXPECT_EQ(host.cursor_col(), 1);
    EXPECT_EQ(host.char_at(79, 24), 'a');
    EXPECT_EQ(host.char_at(80, 24), 'b');
    video(0x0E, 'c');
    video(0x0E, 0x08);
    video(0x0E, 'd');
    video(0x0E, '\r');
    video(0x0E, 'e');
    EXPECT_EQ(host.row_text(25).substr(0, 2), "e ");
    EXPECT_EQ(host.cursor_col(), 2);
}

TEST(VideoBios, SetModeClearsAndHomesTheCursor) {
    HeadlessHost& host = pc_boot_headless();
    put(5, 5, 'q', 0x1E);
    video(0x02, 0, 0, 0, 0x0505);
    video(0x00, 0x83);  // bit 7: keep the screen
    EXPECT_EQ(host.char_at(5, 5), 'q');
    EXPECT_EQ(host.cursor_col(), 1);
    video(0x00, 0x03);
    EXPECT_EQ(host.char_at(5, 5), ' ');
    EXPECT_EQ(host.attr_at(5, 5), 0x07);
    // A mode this adapter does not have changes nothing.
    put(5, 5, 'q', 0x1E);
    video(0x00, 0x6A);  // a Super VGA mode
    EXPECT_EQ(host.char_at(5, 5), 'q');
    EXPECT_EQ(video(0x0F).h.al, 3);
}

TEST(VideoBios, UnknownFunctionLeavesRegisters) {
    pc_boot_headless();
    Regs r = video(0x55, 0x66, 0x7788, 0x99AA, 0xBBCC);
    EXPECT_EQ(r.x.ax, 0x5566);
    EXPECT_EQ(r.x.bx, 0x7788);
}

}  // namespace
