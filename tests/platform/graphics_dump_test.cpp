// The headless host's screen dump in a graphics mode: the mode line, the
// colours used and the pixels as hex rows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "graphics_dump.h"
#include "headless.h"
#include "pc.h"
#include "vga.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void set_mode(uint8_t mode) {
    Regs r{};
    r.h.al = mode;
    pc_int86(0x10, &r, &r);
}

TEST(GraphicsDump, Mode13hTwoDigitsAPixel) {
    HeadlessHost& host = pc_boot_headless();
    set_mode(0x13);
    vga_write_pixel(0, 0, 0xAB);
    vga_write_pixel(319, 199, 0x01);
    const std::vector<std::string> lines = lines_of(host.screen_text());
    ASSERT_EQ(lines.size(), 1u + 1 + 3 + 1 + 200);
    EXPECT_EQ(lines[0], "mode 13h: 320 x 200 pixels, 256 colours");
    EXPECT_EQ(lines[1], "palette:");
    EXPECT_EQ(lines[2], "00 000000");
    EXPECT_EQ(lines[3], "01 0000AA");
    EXPECT_EQ(lines[5], "pixels:");
    ASSERT_EQ(lines[6].size(), 640u);
    EXPECT_EQ(lines[6].substr(0, 4), "AB00");
    EXPECT_EQ(lines[205].substr(636), "0001");
}

TEST(GraphicsDump, Mode12hOneDigitAPixel) {
    HeadlessHost& host = pc_boot_headless();
    set_mode(0x12);
    vga_fill_span(2, 4, 1, 12);
    const std::vector<std::string> lines = lines_of(host.screen_text());
    ASSERT_EQ(lines.size(), 1u + 1 + 2 + 1 + 480);
    EXPECT_EQ(lines[0], "mode 12h: 640 x 480 pixels, 16 colours");
    EXPECT_EQ(lines[3], "0C FF5555");
    ASSERT_EQ(lines[6].size(), 640u);
    EXPECT_EQ(lines[5], std::string(640, '0'));
    EXPECT_EQ(lines[6].substr(0, 6), "00CCC0");
}

}  // namespace
