// The VGA's blink clock as the window draws it: the cursor every 16 frames
// of the 70 Hz refresh, blinking characters every 32, and the picture's
// pixels for a blinking cell in each phase.
#include <gtest/gtest.h>

#include <vector>

#include "cp437_font.h"
#include "vga_text_renderer.h"

namespace {

TEST(VgaTextRenderer, BlinkClockAtTheVgaRate) {
    struct Case {
        int64_t ms;
        bool cursor, characters;
    } cases[] = {
        {0, true, true},       {100, true, true},     {115, false, true},  {228, false, true},
        {229, true, false},    {343, false, false},   {458, true, true},   {915, true, true},
    };
    for (const Case& c : cases) {
        VgaBlinkPhase p = vga_blink_phase_at(c.ms);
        EXPECT_EQ(p.cursor_shown, c.cursor) << c.ms << " ms";
        EXPECT_EQ(p.blinking_shown, c.characters) << c.ms << " ms";
    }
}

TEST(VgaTextRenderer, BlinkingCellAndCursorInEachPhase) {
    std::vector<uint8_t> cells(80 * 2 * 2, 0);
    cells[0] = 0xDB;  // a full block, blinking white on blue
    cells[1] = 0x9F;
    cells[2] = ' ';  // light grey on black, where the cursor is
    cells[3] = 0x07;
    VideoFrame f;
    f.cells = cells.data();
    f.cols = 2;
    f.rows = 1;
    f.cursor_col = 1;
    f.cursor_row = 0;
    f.cursor_start = 0;  // a block cursor in the second cell
    f.cursor_end = 7;
    std::vector<uint32_t> px;
    render_vga_text(f, VgaBlinkPhase{true, true}, px);
    ASSERT_EQ(px.size(), size_t(18 * 16));
    EXPECT_EQ(px[0], 0xFFFFFFu);
    EXPECT_EQ(px[8], 0xFFFFFFu) << "the ninth dot of a full block";
    EXPECT_EQ(px[9], 0xAAAAAAu) << "the cursor's cell (light grey on black)";
    render_vga_text(f, VgaBlinkPhase{false, false}, px);
    EXPECT_EQ(px[0], 0x0000AAu) << "blinking off-phase: the background only";
    EXPECT_EQ(px[9], 0x000000u) << "the cursor in its off-phase";
    f.blink = false;  // int 10h AX=1003h BL=0: bit 7 brightens the background
    render_vga_text(f, VgaBlinkPhase{false, false}, px);
    EXPECT_EQ(px[0], 0xFFFFFFu) << "no blinking: the glyph stays";
    cells[0] = ' ';
    render_vga_text(f, VgaBlinkPhase{false, false}, px);
    EXPECT_EQ(px[0], 0x5555FFu) << "the background in its bright colour";
}

}  // namespace
