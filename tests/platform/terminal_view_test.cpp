// The PC's screen fitted to the terminal: a 40-column image spread over two
// terminal columns a cell with its lines unbroken, and a screen larger than
// the terminal said so on the terminal's last row.
#include <gtest/gtest.h>

#include <string>

#include "terminal_view.h"

namespace {

ScreenImage image_of(int cols, int rows, bool wide) {
    ScreenImage im;
    im.cols = cols;
    im.rows = rows;
    im.wide = wide;
    im.cells.assign(size_t(rows) * 160, 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            im.cells[size_t(r * 80 + c) * 2] = ' ';
            im.cells[size_t(r * 80 + c) * 2 + 1] = 0x07;
        }
    im.cursor = CursorLook::underline;
    return im;
}

std::string row_chars(const ScreenImage& im, int row) {
    std::string s;
    for (int c = 0; c < im.cols; ++c) s.push_back(char(im.cells[size_t(row * 80 + c) * 2]));
    return s;
}

TEST(TerminalView, FortyColumnCellsTakeTwoTerminalColumns) {
    struct Case {
        const char* name;
        uint8_t ch;
        std::string shown;  // the two terminal cells
    };
    const Case cases[] = {
        {"a letter, then blank", 'A', "A "},
        {"a single line goes on", 0xC4, "\xC4\xC4"},
        {"a corner opening right goes on as a line", 0xDA, "\xDA\xC4"},
        {"a corner opening left ends", 0xBF, "\xBF "},
        {"a double line goes on", 0xCD, "\xCD\xCD"},
        {"a double corner opening right", 0xC9, "\xC9\xCD"},
        {"a block fills both", 0xDB, "\xDB\xDB"},
        {"a shade fills both", 0xB1, "\xB1\xB1"},
        {"the left half block is the first column", 0xDD, "\xDB "},
        {"the right half block is the second", 0xDE, " \xDB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage im = image_of(40, 25, true);
        im.cells[size_t(3 * 80 + 39) * 2] = c.ch;
        im.cells[size_t(3 * 80 + 39) * 2 + 1] = 0x1E;
        im.cursor_col = 39;
        im.cursor_row = 3;
        ScreenImage view;
        terminal_view(im, 80, 25, view);
        EXPECT_EQ(view.cols, 80);
        EXPECT_EQ(view.rows, 25);
        EXPECT_FALSE(view.wide);
        EXPECT_EQ(row_chars(view, 3).substr(78), c.shown);
        EXPECT_EQ(view.cells[size_t(3 * 80 + 78) * 2 + 1], 0x1E);
        EXPECT_EQ(view.cells[size_t(3 * 80 + 79) * 2 + 1], 0x1E) << "both halves in the cell's colours";
        EXPECT_EQ(view.cursor_col, 78);
        EXPECT_EQ(view.cursor_row, 3);
    }
}

TEST(TerminalView, AScreenLargerThanTheTerminalSaysSoOnItsLastRow) {
    struct Case {
        const char* name;
        int cols, rows;
        bool wide;
        int term_cols, term_rows;
        std::string notice;  // empty: the screen fits and is shown as it is
    };
    const Case cases[] = {
        {"80 x 50 in 80 x 25", 80, 50, false, 80, 25,
         " Screen cut: it needs 80x50, the terminal is 80x25 "},
        {"40 x 25 in 60 x 30", 40, 25, true, 60, 30,
         " Screen cut: it needs 80x25, the terminal is 60x30 "},
        {"80 x 50 fits 100 x 60", 80, 50, false, 100, 60, ""},
        {"40 x 25 fits 80 x 25", 40, 25, true, 80, 25, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage im = image_of(c.cols, c.rows, c.wide);
        for (int r = 0; r < c.rows; ++r) im.cells[size_t(r * 80) * 2] = uint8_t('A' + r % 26);
        im.cursor_col = 0;
        im.cursor_row = std::min(c.rows, c.term_rows) - 1;
        ScreenImage view;
        terminal_view(im, c.term_cols, c.term_rows, view);
        const int last = std::min(c.rows, c.term_rows) - 1;
        const std::string shown = row_chars(view, last).substr(0, size_t(std::min(view.cols, c.term_cols)));
        if (c.notice.empty()) {
            EXPECT_EQ(shown[0], char('A' + last % 26));
            EXPECT_EQ(view.cursor_col, 0);
        } else {
            EXPECT_EQ(shown.substr(0, c.notice.size()), c.notice);
            EXPECT_EQ(view.cells[size_t(last * 80) * 2 + 1], 0x70) << "in reverse video";
            EXPECT_EQ(view.cursor_col, -1) << "the notice covers the cursor";
            EXPECT_EQ(row_chars(view, last - 1)[0], char('A' + (last - 1) % 26)) << "the rows above stay";
        }
    }
}

}  // namespace
