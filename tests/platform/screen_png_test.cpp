// Screen pictures: the PNG the headless host writes, decoded again, shows
// each cell's glyph in its colours, blinking cells in their visible phase,
// the cursor in its BIOS shape and the monochrome underline.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cp437_font.h"
#include "demo_process.h"
#include "headless.h"
#include "machine.h"
#include "pc.h"
#include "screen_png.h"
#include "settings.h"
#include "vga.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

class ScreenPng : public ::testing::Test {
protected:
    void SetUp() override {
        if (!screen_png_supported()) GTEST_SKIP() << "this build draws no screen pictures";
        char name[] = "/tmp/quorvex_png_XXXXXX";
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = name;
    }
    void TearDown() override {
        if (!path_.empty()) std::remove(path_.c_str());
    }

    // Writes the current screen through the PNG writer and decodes it with libpng.
    Picture snap() {
        std::string problem = write_screen_png(current_frame(), path_);
        EXPECT_EQ(problem, "");
        return decode(path_);
    }

    static Picture decode(const std::string& path) {
        Picture pic;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) {
            ADD_FAILURE() << "libpng cannot read " << path << ": " << image.message;
            return pic;
        }
        image.format = PNG_FORMAT_RGB;
        pic.width = int(image.width);
        pic.height = int(image.height);
        pic.rgb.resize(PNG_IMAGE_SIZE(image));
        EXPECT_TRUE(png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr)) << image.message;
        return pic;
    }

    std::string path_;
};

void put(int col, int row, uint8_t ch, uint8_t attr, uint16_t segment = 0xB800) {
    uint16_t off = uint16_t(((row - 1) * 80 + (col - 1)) * 2);
    pc_pokeb(segment, off, ch);
    pc_pokeb(segment, uint16_t(off + 1), attr);
}

void cursor(int col, int row, uint8_t start, uint8_t end) {
    Regs r{};
    r.h.ah = 0x01;
    r.h.ch = start;
    r.h.cl = end;
    pc_int86(0x10, &r, &r);
    r = Regs{};
    r.h.ah = 0x02;
    r.h.dh = uint8_t(row - 1);
    r.h.dl = uint8_t(col - 1);
    pc_int86(0x10, &r, &r);
}

// Which scan lines (0-15) of the cell at 1-based (col, row) show `colour` in all 9 pixels.
std::string lines_in(const Picture& p, int col, int row, uint32_t colour) {
    std::string out;
    for (int y = 0; y < 16; ++y) {
        bool all = true;
        for (int x = 0; x < 9; ++x) all = all && p.at((col - 1) * 9 + x, (row - 1) * 16 + y) == colour;
        out += all ? '#' : '.';
    }
    return out;
}

TEST(ScreenPngFont, CodePage437GlyphsByTheirShape) {
    // Bytes whose glyphs are plain shapes, so a font in another order shows.
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(cp437_font_8x16[0xDB][y], 0xFF) << "full block, line " << y;
        EXPECT_EQ(cp437_font_8x16[0x20][y], 0x00) << "space, line " << y;
        EXPECT_EQ(cp437_font_8x16[0xDC][y], y >= 8 ? 0xFF : 0x00) << "lower half block, line " << y;
        // The VGA's upper half block covers lines 0-6 (line 7 is left out).
        if (y != 7) {
            EXPECT_EQ(cp437_font_8x16[0xDF][y], y < 7 ? 0xFF : 0x00) << "upper half block, line " << y;
        }
        EXPECT_EQ(cp437_font_8x16[0xDD][y], 0xF0) << "left half block, line " << y;
        EXPECT_EQ(cp437_font_8x16[0xDE][y], 0x0F) << "right half block, line " << y;
    }
    // Double lines: ═ (CDh) has two horizontal strokes, ║ (BAh) two vertical ones.
    int strokes = 0;
    for (int y = 0; y < 16; ++y) strokes += cp437_font_8x16[0xCD][y] == 0xFF;
    EXPECT_EQ(strokes, 2);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(__builtin_popcount(cp437_font_8x16[0xBA][y]), 4) << y;
    EXPECT_NE(std::vector<uint8_t>(cp437_font_8x16[0x10], cp437_font_8x16[0x10] + 16),
              std::vector<uint8_t>(cp437_font_8x16[0x11], cp437_font_8x16[0x11] + 16))
        << "the pointers right and left differ";
}

TEST_F(ScreenPng, CellsShowGlyphsInTheirColours) {
    pc_boot_headless();
    cursor(1, 1, 0x20, 0x00);  // hidden
    put(3, 2, 'A', 0x1E);      // yellow on blue
    put(4, 2, 0xDB, 0x4F);     // full block, white on red
    put(5, 2, 0xDC, 0x62);     // lower half, green on brown
    put(6, 2, 'x', 0x9C);      // blinking: light red on blue, shown in its visible phase
    Picture p = snap();
    ASSERT_EQ(p.width, 720);
    ASSERT_EQ(p.height, 400);

    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            bool lit = cp437_font_8x16['A'][y] & (0x80 >> x);
            ASSERT_EQ(p.at(18 + x, 16 + y), lit ? 0xFFFF55u : 0x0000AAu) << "A at " << x << "," << y;
            lit = cp437_font_8x16['x'][y] & (0x80 >> x);
            ASSERT_EQ(p.at(45 + x, 16 + y), lit ? 0xFF5555u : 0x0000AAu) << "x at " << x << "," << y;
        }
    EXPECT_EQ(lines_in(p, 4, 2, 0xFFFFFF), "################");
    EXPECT_EQ(lines_in(p, 5, 2, 0x00AA00), "........########");
    EXPECT_EQ(lines_in(p, 5, 2, 0xAA5500), "########........") << "brown, not dark yellow";
    EXPECT_EQ(lines_in(p, 7, 2, 0x000000), "################") << "a blank cell of the boot screen";
}

// The VGA's ninth dot: the eighth again for the line-drawing bytes C0h-DFh,
// so that their lines join; the background for every other byte.
TEST_F(ScreenPng, NinthColumnRepeatsTheEighthForLineDrawing) {
    pc_boot_headless();
    cursor(1, 1, 0x20, 0x00);
    struct Case {
        uint8_t ch;
        bool repeated;
    } cases[] = {{0xC4, true}, {0xDB, true}, {0xC0, true}, {0xDF, true}, {0xBF, false}, {0xE0, false}, {'_', false}};
    for (const Case& c : cases) {
        put(2, 3, c.ch, 0x1F);  // white on blue
        Picture p = snap();
        for (int y = 0; y < 16; ++y) {
            const bool eighth = cp437_font_8x16[c.ch][y] & 0x01;
            const uint32_t want = c.repeated && eighth ? 0xFFFFFFu : 0x0000AAu;
            ASSERT_EQ(p.at(9 + 8, 32 + y), want) << std::hex << int(c.ch) << " line " << std::dec << y;
        }
    }
}

// With blinking switched off (int 10h AX=1003h, BL=0), attribute bit 7
// brightens the background; switched on again, it blinks (shown in the
// picture's visible phase, over the dark background).
TEST_F(ScreenPng, BlinkBitAsBackgroundIntensity) {
    pc_boot_headless();
    cursor(1, 1, 0x20, 0x00);
    put(1, 1, ' ', 0x9F);
    auto blink = [](uint8_t on) {
        Regs r{};
        r.x.ax = 0x1003;
        r.h.bl = on;
        pc_int86(0x10, &r, &r);
    };
    EXPECT_EQ(lines_in(snap(), 1, 1, 0x0000AA), "################");
    blink(0);
    EXPECT_EQ(lines_in(snap(), 1, 1, 0x5555FF), "################") << "light blue";
    blink(1);
    EXPECT_EQ(lines_in(snap(), 1, 1, 0x0000AA), "################");
}

TEST_F(ScreenPng, CursorInItsShape) {
    struct Case {
        uint8_t start, end;
        const char* lines;
    } cases[] = {
        {6, 7, "............####"},  // the underline cursor: lines 6-7 of 8
        {0, 7, "################"},  // a block
        {3, 4, "......####......"},
        {0x20, 7, "................"},  // bit 5: hidden
        {7, 3, "................"},     // start below end: hidden
    };
    for (const Case& c : cases) {
        pc_boot_headless();
        put(10, 5, ' ', 0x07);
        cursor(10, 5, c.start, c.end);
        Picture p = snap();
        EXPECT_EQ(lines_in(p, 10, 5, 0xAAAAAA), c.lines) << int(c.start) << "-" << int(c.end);
    }
}

TEST_F(ScreenPng, MonochromeCursorAndUnderline) {
    PcSettings s;
    s.display = DisplayKind::mono;
    pc_boot_headless(s);
    put(2, 1, ' ', 0x01, 0xB000);  // underline
    put(3, 1, ' ', 0x07, 0xB000);
    cursor(3, 1, 0x0B, 0x0C);  // the mode 7 cursor, lines 11-12 of 14
    Picture p = snap();
    EXPECT_EQ(lines_in(p, 2, 1, 0xAAAAAA), "..............#.");
    EXPECT_EQ(lines_in(p, 3, 1, 0xAAAAAA), "............##..");
}

TEST_F(ScreenPng, PictureCoversEveryRowOfTallerScreens) {
    PcSettings s;
    s.rows = 50;
    pc_boot_headless(s);
    cursor(1, 1, 0x20, 0);
    put(80, 50, 0xDB, 0x0E);
    Picture p = snap();
    ASSERT_EQ(p.width, 720);
    ASSERT_EQ(p.height, 800);
    EXPECT_EQ(lines_in(p, 80, 50, 0xFFFF55), "################");
}

TEST_F(ScreenPng, FortyColumnsAreAsWideAsEightyWithEveryGlyphDoubled) {
    pc_boot_headless();
    Regs r{};
    r.x.ax = 0x0001;  // 40 x 25 colour
    pc_int86(0x10, &r, &r);
    cursor(1, 1, 0x20, 0);
    // Rows of 40 cells: the cell (40, 25) lies 24 x 80 + 39 x 2 bytes in.
    pc_pokeb(0xB800, 24 * 80 + 78, 0xDD);  // left half block
    pc_pokeb(0xB800, 24 * 80 + 79, 0x0E);
    Picture p = snap();
    ASSERT_EQ(p.width, 720);
    ASSERT_EQ(p.height, 400);
    // The left 4 of the cell's 9 dots, doubled: pixels 702-709 yellow; the
    // ninth dot repeats the eighth (DDh is a line-drawing byte), black.
    for (int x = 702; x < 720; ++x)
        EXPECT_EQ(p.at(x, 24 * 16 + 5), x < 710 ? 0xFFFF55u : 0x000000u) << "x " << x;
}

TEST_F(ScreenPng, UnwritableFileIsReported) {
    pc_boot_headless();
    std::string problem = write_screen_png(current_frame(), "/nonexistent-folder/screen.png");
    EXPECT_NE(problem.find("/nonexistent-folder/screen.png"), std::string::npos) << problem;
}

// A program run headless: the `png` step and QUORVEX_SCREEN_PNG each write
// a picture of the screen as it is then.
TEST_F(ScreenPng, ScriptStepAndSettingWritePictures) {
    demo_process::Result r = demo_process::run(QUORVEX_MINIDEMO, "click 41 7\npng {dir}/hallo.png\nkey Enter\nkey Esc\n",
                                               {{"QUORVEX_SCREEN_PNG", path_}, {"QUORVEX_MOUSE", "two"}});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    Picture hallo = decode(r.folder + "/hallo.png");
    Picture last = decode(path_);
    ASSERT_EQ(hallo.width, 720);
    ASSERT_EQ(last.width, 720);
    // The HALLO window (white on blue) is open in the first and gone in the last.
    int blue_in_hallo = 0, blue_in_last = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 720; ++x) {
            blue_in_hallo += hallo.at(x, y) == 0x0000AA;
            blue_in_last += last.at(x, y) == 0x0000AA;
        }
    EXPECT_GT(blue_in_hallo, 38 * 2 * 9 * 16 / 2);
    EXPECT_LT(blue_in_last, blue_in_hallo);
    // The closing text on the first row: light grey glyph pixels on black.
    EXPECT_NE(lines_in(last, 1, 1, 0x000000), "################") << "the first cell shows a glyph";
}

TEST(ScreenPngSetting, NamesAFile) {
    setenv("QUORVEX_SCREEN_PNG", "", 1);
    EXPECT_THROW(settings_from_environment(), SettingsError);
    setenv("QUORVEX_SCREEN_PNG", "/tmp/last.png", 1);
    if (screen_png_supported()) {
        EXPECT_EQ(settings_from_environment().screen_png, "/tmp/last.png");
    } else {
        EXPECT_THROW(settings_from_environment(), SettingsError);
    }
    unsetenv("QUORVEX_SCREEN_PNG");
}

}  // namespace

// Graphics modes: mode 13h's pixels doubled to 640 x 400 in the DAC's
// colours, mode 12h's 640 x 480 through the palette registers.
TEST_F(ScreenPng, Mode13hIsDoubledInTheDacColours) {
    pc_boot_headless();
    Regs r{};
    r.x.ax = 0x0013;
    pc_int86(0x10, &r, &r);
    pc_outportb(0x3C8, 5);
    pc_outportb(0x3C9, 63);
    pc_outportb(0x3C9, 0);
    pc_outportb(0x3C9, 32);
    pc_pokeb(0xA000, 20 * 320 + 10, 5);   // a program's own byte at A000h
    pc_pokeb(0xA000, 199 * 320 + 319, 14);  // default yellow
    Picture pic = snap();
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.height, 400);
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(pic.at(20 + dx, 40 + dy), 0xFF0082u) << dx << "," << dy;
    EXPECT_EQ(pic.at(22, 40), 0u);
    EXPECT_EQ(pic.at(19, 40), 0u);
    EXPECT_EQ(pic.at(20, 42), 0u);
    EXPECT_EQ(pic.at(639, 399), 0xFFFF55u);
    EXPECT_EQ(pic.at(637, 399), 0u);
}

TEST_F(ScreenPng, Mode12hShowsEachPixelInItsPaletteColour) {
    pc_boot_headless();
    Regs r{};
    r.x.ax = 0x0012;
    pc_int86(0x10, &r, &r);
    for (int x = 0; x < 16; ++x) vga_write_pixel(100 + x, 300, uint8_t(x));
    vga_write_pixel(639, 479, 9);
    Picture pic = snap();
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.height, 480);
    // The 16 colours of the EGA palette: rgbRGB values through the DAC.
    const uint32_t want[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                               0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int x = 0; x < 16; ++x) EXPECT_EQ(pic.at(100 + x, 300), want[x]) << x;
    EXPECT_EQ(pic.at(100, 299), 0u);
    EXPECT_EQ(pic.at(639, 479), 0x5555FFu);
}
