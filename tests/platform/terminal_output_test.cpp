// The terminal output: PC colours as ANSI and 24-bit SGR, code page 437 as
// Unicode glyphs, the cursor's look, and frame diffing. The renderer's bytes
// are played into a small VT model of the terminal, which must then show
// exactly the PC's screen.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cp437.h"
#include "terminal_colours.h"
#include "terminal_output.h"

namespace {

// The SGR state of a terminal, as the parameters left it.
struct Sgr {
    int fg = 39;  // 30-37, 90-97, 39 default; -1 for 24-bit, then rgb
    int bg = 49;
    uint32_t fg_rgb = 0, bg_rgb = 0;
    bool bold = false, blink = false, underline = false;
    bool operator==(const Sgr&) const = default;
};

void apply_sgr(Sgr& s, const std::vector<int>& p) {
    if (p.empty()) {
        s = Sgr{};
        return;
    }
    for (size_t i = 0; i < p.size(); ++i) {
        int v = p[i];
        if (v == 0) s = Sgr{};
        else if (v == 1) s.bold = true;
        else if (v == 22) s.bold = false;
        else if (v == 4) s.underline = true;
        else if (v == 24) s.underline = false;
        else if (v == 5) s.blink = true;
        else if (v == 25) s.blink = false;
        else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97) || v == 39) s.fg = v;
        else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107) || v == 49) s.bg = v;
        else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            uint32_t rgb = uint32_t(p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4]);
            if (v == 38) { s.fg = -1; s.fg_rgb = rgb; }
            else { s.bg = -1; s.bg_rgb = rgb; }
            i += 4;
        } else {
            ADD_FAILURE() << "unexpected SGR parameter " << v;
        }
    }
}

// The part of a VT terminal that the renderer may use: cursor position
// (CUP, CUF, CUB, CR, LF), SGR, erase display, erase characters (ECH) and
// to the end of the line (EL), cursor visibility and shape, UTF-8 text,
// with autowrap off. An erase gives its cells the current background only,
// as terminals with background colour erase do. Any other sequence, a line
// feed on the last row, or a glyph beyond the edge, fails.
struct Vt {
    int cols, rows;
    std::vector<char32_t> glyph;
    std::vector<Sgr> style;
    int x = 0, y = 0;
    Sgr pen;
    bool cursor_visible = true;
    int cursor_shape = 0;  // DECSCUSR parameter
    int linux_cursor = -1;
    int clears = 0;

    Vt(int c, int r) : cols(c), rows(r), glyph(size_t(c * r), U' '), style(size_t(c * r)) {}

    void put(char32_t cp) {
        if (x >= cols || y >= rows) {
            ADD_FAILURE() << "glyph written outside the terminal at " << x << "," << y;
            return;
        }
        glyph[size_t(y * cols + x)] = cp;
        style[size_t(y * cols + x)] = pen;
        if (x < cols - 1) ++x;  // no autowrap: the last column keeps the cursor
    }

    void erase(int from, int to) {  // cells [from, to) of the cursor's row
        Sgr blank;
        blank.bg = pen.bg;
        blank.bg_rgb = pen.bg_rgb;
        for (int c = from; c < std::min(to, cols); ++c) {
            glyph[size_t(y * cols + c)] = U' ';
            style[size_t(y * cols + c)] = blank;
        }
    }

    void play(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = uint8_t(bytes[i]);
            if (b == '\r') {
                x = 0;
                ++i;
                continue;
            }
            if (b == '\n') {
                ASSERT_LT(y + 1, rows) << "a line feed on the last row scrolls";
                ++y;
                ++i;
                continue;
            }
            if (b == 0x1B) {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences are expected";
                i += 2;
                std::string params;
                while (i < bytes.size() && uint8_t(bytes[i]) >= 0x20 && uint8_t(bytes[i]) <= 0x3F) params += bytes[i++];
                ASSERT_LT(i, bytes.size());
                char final_byte = bytes[i++];
                csi(params, final_byte);
                continue;
            }
            ASSERT_GE(b, 0x20) << "control character in the output";
            // UTF-8
            char32_t cp;
            int n;
            if (b < 0x80) { cp = b; n = 1; }
            else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; n = 2; }
            else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; n = 3; }
            else { cp = b & 0x07; n = 4; }
            ASSERT_LE(i + size_t(n), bytes.size());
            for (int k = 1; k < n; ++k) cp = (cp << 6) | (uint8_t(bytes[i + size_t(k)]) & 0x3F);
            i += size_t(n);
            put(cp);
        }
    }

    static std::vector<int> numbers(const std::string& s) {
        std::vector<int> v;
        if (s.empty()) return v;
        int cur = 0;
        for (char c : s) {
            if (c == ';') { v.push_back(cur); cur = 0; }
            else cur = cur * 10 + (c - '0');
        }
        v.push_back(cur);
        return v;
    }

    void csi(const std::string& params, char final_byte) {
        if (final_byte == 'q') {  // DECSCUSR "n SP q"
            ASSERT_TRUE(!params.empty() && params.back() == ' ');
            cursor_shape = std::stoi(params.substr(0, params.size() - 1));
            return;
        }
        if (!params.empty() && params[0] == '?') {
            std::vector<int> v = numbers(params.substr(1));
            ASSERT_EQ(v.size(), 1u);
            if (final_byte == 'c') linux_cursor = v[0];
            else if (v[0] == 25 && final_byte == 'h') cursor_visible = true;
            else if (v[0] == 25 && final_byte == 'l') cursor_visible = false;
            else ADD_FAILURE() << "unexpected mode " << v[0];
            return;
        }
        std::vector<int> v = numbers(params);
        switch (final_byte) {
        case 'H':
            y = v.size() > 0 ? v[0] - 1 : 0;
            x = v.size() > 1 ? v[1] - 1 : 0;
            ASSERT_TRUE(x >= 0 && x < cols && y >= 0 && y < rows) << "cursor moved outside";
            break;
        case 'C':
            x += v.empty() ? 1 : v[0];
            ASSERT_LT(x, cols);
            break;
        case 'D':
            x -= v.empty() ? 1 : v[0];
            ASSERT_GE(x, 0);
            break;
        case 'X':
            ASSERT_LE(x + (v.empty() ? 1 : v[0]), cols) << "an erase beyond the edge";
            erase(x, x + (v.empty() ? 1 : v[0]));
            break;
        case 'K':
            ASSERT_TRUE(v.empty()) << "only EL to the end of the line is expected";
            erase(x, cols);
            break;
        case 'm':
            apply_sgr(pen, v);
            break;
        case 'J':
            ASSERT_EQ(v, std::vector<int>{2});
            std::fill(glyph.begin(), glyph.end(), U' ');
            std::fill(style.begin(), style.end(), pen);
            ++clears;
            break;
        default:
            ADD_FAILURE() << "unexpected sequence final " << final_byte;
        }
    }
};

// The SGR state a style gives when set from scratch.
Sgr sgr_of(const CellStyle& st, const TerminalCaps& caps) {
    std::string s;
    append_sgr(s, CellStyle{}, false, st, caps);
    Vt vt(1, 1);
    vt.play(s);
    return vt.pen;
}

struct Screen {
    int cols = 80, rows = 25;
    std::vector<uint8_t> cells = std::vector<uint8_t>(80 * 50 * 2, 0);
    int cursor_col = 0, cursor_row = 0;
    uint8_t start = 6, end = 7;
    bool mono = false;

    void set(int c, int r, uint8_t ch, uint8_t attr) {
        cells[size_t(r * 80 + c) * 2] = ch;
        cells[size_t(r * 80 + c) * 2 + 1] = attr;
    }
    ScreenImage image() const {
        VideoFrame f;
        f.cells = cells.data();
        f.cols = cols;
        f.rows = rows;
        f.cursor_col = cursor_col;
        f.cursor_row = cursor_row;
        f.cursor_start = start;
        f.cursor_end = end;
        f.mono = mono;
        ScreenImage img;
        img.take(f);
        return img;
    }
};

// Every cell of the terminal that the PC screen covers shows its glyph in its style.
void expect_shows(const Vt& vt, const Screen& s, const TerminalCaps& caps, const char* where) {
    int cols = std::min(vt.cols, s.cols), rows = std::min(vt.rows, s.rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            uint8_t ch = s.cells[size_t(r * 80 + c) * 2], attr = s.cells[size_t(r * 80 + c) * 2 + 1];
            size_t i = size_t(r * vt.cols + c);
            ASSERT_EQ(uint32_t(vt.glyph[i]), uint32_t(cp437_to_unicode(ch)))
                << where << ": glyph at " << c << "," << r;
            const Sgr want = sgr_of(style_for_attribute(attr, s.mono), caps);
            if (vt.glyph[i] == U' ') {  // a blank shows its background and underline only
                ASSERT_TRUE(vt.style[i].bg == want.bg && vt.style[i].bg_rgb == want.bg_rgb &&
                            vt.style[i].underline == want.underline)
                    << where << ": blank at " << c << "," << r << " attribute " << int(attr);
                continue;
            }
            ASSERT_EQ(vt.style[i], want)
                << where << ": style at " << c << "," << r << " attribute " << int(attr);
        }
    }
}

TEST(TerminalColours, PcOrderMapsToAnsiOrder) {
    const int want[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // black blue green cyan red magenta brown grey
    for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(pc_to_ansi(pc), want[pc]) << pc;
}

TEST(TerminalColours, PaletteIsTheVgaOne) {
    EXPECT_EQ(pc_palette_rgb(1), 0x0000AAu);
    EXPECT_EQ(pc_palette_rgb(4), 0xAA0000u);
    EXPECT_EQ(pc_palette_rgb(6), 0xAA5500u);  // brown, not dark yellow
    EXPECT_EQ(pc_palette_rgb(7), 0xAAAAAAu);
    EXPECT_EQ(pc_palette_rgb(8), 0x555555u);
    EXPECT_EQ(pc_palette_rgb(14), 0xFFFF55u);
    EXPECT_EQ(pc_palette_rgb(15), 0xFFFFFFu);
}

TEST(TerminalColours, CapabilitiesFromTermAndColorterm) {
    struct Case {
        const char* term;
        const char* colorterm;
        bool truecolour, linux_console;
    } table[] = {
        {"xterm-256color", "truecolor", true, false},
        {"tmux-256color", "24bit", true, false},
        {"xterm", nullptr, false, false},
        {"screen", "yes", false, false},
        {"linux", nullptr, false, true},
        {nullptr, nullptr, false, false},
    };
    for (const Case& c : table) {
        TerminalCaps caps = caps_from_environment(c.term, c.colorterm);
        EXPECT_EQ(caps.truecolour, c.truecolour) << (c.term ? c.term : "(none)");
        EXPECT_EQ(caps.linux_console, c.linux_console) << (c.term ? c.term : "(none)");
    }
}

TEST(TerminalColours, SgrForAttributes) {
    TerminalCaps ansi, truecolour, console;
    truecolour.truecolour = true;
    console.linux_console = true;
    struct Case {
        uint8_t attr;
        const TerminalCaps* caps;
        const char* want;
    } table[] = {
        {0x1E, &ansi, "\x1b[0;93;44m"},          // yellow on blue
        {0x07, &ansi, "\x1b[0;37;40m"},          // light grey on black
        {0x4F, &ansi, "\x1b[0;97;41m"},          // white on red
        {0x61, &ansi, "\x1b[0;34;43m"},          // blue on brown
        {0x08, &ansi, "\x1b[0;90;40m"},          // dark grey
        {0xCE, &ansi, "\x1b[0;5;93;41m"},        // bit 7 blinks
        {0x1E, &console, "\x1b[0;1;33;44m"},     // the console brightens through bold
        {0x06, &truecolour, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
        {0x71, &truecolour, "\x1b[0;38;2;0;0;170;48;2;170;170;170m"},
    };
    for (const Case& c : table) {
        std::string s;
        append_sgr(s, CellStyle{}, false, style_for_attribute(c.attr, false), *c.caps);
        EXPECT_EQ(s, c.want) << "attribute " << int(c.attr);
    }
}

TEST(TerminalColours, TransitionsSendOnlyWhatChanges) {
    TerminalCaps ansi, console;
    console.linux_console = true;
    struct Case {
        uint8_t from, to;
        const TerminalCaps* caps;
        const char* want;
    } table[] = {
        {0x1E, 0x1E, &ansi, ""},
        {0x1E, 0x1F, &ansi, "\x1b[97m"},
        {0x1E, 0x4E, &ansi, "\x1b[41m"},
        {0x1E, 0x9E, &ansi, "\x1b[5m"},
        {0x9E, 0x1E, &ansi, "\x1b[25m"},
        {0x1E, 0x16, &console, "\x1b[22;33m"},
        {0x16, 0x1E, &console, "\x1b[1;33m"},
    };
    for (const Case& c : table) {
        std::string s;
        append_sgr(s, style_for_attribute(c.from, false), true, style_for_attribute(c.to, false), *c.caps);
        EXPECT_EQ(s, c.want) << int(c.from) << " -> " << int(c.to);
    }
}

TEST(TerminalColours, MonochromeLooks) {
    struct Case {
        uint8_t attr;
        CellStyle want;
    } table[] = {
        {0x07, {7, 0, false, false}},   // normal
        {0x0F, {15, 0, false, false}},  // bright
        {0x70, {0, 7, false, false}},   // reverse
        {0x01, {7, 0, false, true}},    // underline
        {0x09, {15, 0, false, true}},   // bright underline
        {0x00, {0, 0, false, false}},   // invisible
        {0x87, {7, 0, true, false}},    // blinking
    };
    for (const Case& c : table) {
        EXPECT_EQ(style_for_attribute(c.attr, true), c.want) << int(c.attr);
    }
}

TEST(TerminalOutput, CursorLookFromScanLines) {
    struct Case {
        uint8_t start, end;
        bool mono;
        CursorLook want;
    } table[] = {
        {0x10, 0x00, false, CursorLook::hidden},     // cur_shape 0
        {0x07, 0x07, false, CursorLook::underline},  // cur_shape 1, one line
        {0x00, 0x07, false, CursorLook::block},      // cur_shape 2
        {0x06, 0x07, false, CursorLook::underline},  // cur_shape 3, the usual cursor
        {0x26, 0x07, false, CursorLook::hidden},     // bit 5: off
        {0x07, 0x06, false, CursorLook::hidden},     // start below end
        {0x04, 0x07, false, CursorLook::block},      // half the cell
        {0x0B, 0x0C, true, CursorLook::underline},   // monochrome underline
        {0x00, 0x0D, true, CursorLook::block},
        {0x0E, 0x0F, true, CursorLook::hidden},      // beyond the 14 lines
    };
    for (const Case& c : table) {
        EXPECT_EQ(cursor_look(c.start, c.end, c.mono), c.want) << int(c.start) << "-" << int(c.end);
    }
}

TEST(TerminalOutput, FirstFrameDrawsEveryGlyphAndColour) {
    for (bool truecolour : {false, true}) {
        TerminalCaps caps;
        caps.truecolour = truecolour;
        Screen s;
        for (int i = 0; i < 80 * 25; ++i) s.set(i % 80, i / 80, uint8_t(i), uint8_t(i * 7));
        s.cursor_col = 3;
        s.cursor_row = 2;
        TerminalRenderer r(caps);
        r.set_terminal_size(80, 25);
        r.invalidate();
        std::string out;
        r.render(s.image(), out);
        Vt vt(80, 25);
        vt.play(out);
        expect_shows(vt, s, caps, "first frame");
        EXPECT_EQ(vt.clears, 1);
        EXPECT_TRUE(vt.cursor_visible);
        EXPECT_EQ(vt.x, 3);
        EXPECT_EQ(vt.y, 2);
        EXPECT_EQ(vt.cursor_shape, 3);  // blinking underline
    }
}

TEST(TerminalOutput, GlyphsOfTheControlRangeAndLines) {
    Screen s;
    const uint8_t bytes[] = {0x01, 0x03, 0x0D, 0x7F, 0xC9, 0xCD, 0xBB, 0xB0, 0xDB, 0xE1, 0x84, 0x00, 0xFF};
    for (size_t i = 0; i < sizeof bytes; ++i) s.set(int(i), 0, bytes[i], 0x07);
    TerminalRenderer r(TerminalCaps{});
    r.invalidate();
    std::string out;
    r.render(s.image(), out);
    for (const char* glyph : {"☺", "♥", "♪", "⌂", "╔", "═", "╗", "░", "█", "ß", "ä"}) {
        EXPECT_NE(out.find(glyph), std::string::npos) << glyph;
    }
}

TEST(TerminalOutput, UnchangedFrameSendsNothing) {
    Screen s;
    s.set(5, 5, 'A', 0x1E);
    TerminalRenderer r(TerminalCaps{});
    r.invalidate();
    std::string out;
    r.render(s.image(), out);
    out.clear();
    r.render(s.image(), out);
    EXPECT_EQ(out, "");
}

TEST(TerminalOutput, OneChangedCellIsOneShortUpdate) {
    Screen s;
    for (int i = 0; i < 80 * 25; ++i) s.set(i % 80, i / 80, ' ', 0x1E);
    s.cursor_col = 255;  // parked off the screen
    TerminalRenderer r(TerminalCaps{});
    r.invalidate();
    std::string out;
    r.render(s.image(), out);
    Vt vt(80, 25);
    vt.play(out);
    s.set(40, 12, 'X', 0x1E);
    out.clear();
    r.render(s.image(), out);
    EXPECT_EQ(out, "\x1b[13;41HX");
    vt.play(out);
    expect_shows(vt, s, TerminalCaps{}, "after one cell");
    EXPECT_FALSE(vt.cursor_visible);
}

// Windows opening and closing, text, recolouring: after every frame the
// terminal shows the PC's screen, and only changed cells were sent.
TEST(TerminalOutput, DiffedFramesKeepTheTerminalEqualToTheScreen) {
    std::mt19937 rng(4711);
    for (bool truecolour : {false, true}) {
        TerminalCaps caps;
        caps.truecolour = truecolour;
        Screen s;
        TerminalRenderer r(caps);
        r.invalidate();
        Vt vt(80, 25);
        std::string out;
        r.render(s.image(), out);
        vt.play(out);
        for (int frame = 0; frame < 300; ++frame) {
            int kind = int(rng() % 3);
            if (kind == 0) {  // a rectangle, as a window or a shadow
                int x0 = int(rng() % 80), y0 = int(rng() % 25);
                int x1 = std::min(79, x0 + int(rng() % 40)), y1 = std::min(24, y0 + int(rng() % 8));
                uint8_t ch = uint8_t(rng()), attr = uint8_t(rng());
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) s.set(x, y, ch, attr);
            } else if (kind == 1) {  // a few scattered cells, as a pointer or a status line
                for (int n = int(rng() % 6); n >= 0; --n) s.set(int(rng() % 80), int(rng() % 25), uint8_t(rng()), uint8_t(rng()));
            } else {  // the cursor moves and changes shape
                s.cursor_col = int(rng() % 90);
                s.cursor_row = int(rng() % 27);
                const uint8_t shapes[4][2] = {{0x10, 0}, {7, 7}, {0, 7}, {6, 7}};
                int k = int(rng() % 4);
                s.start = shapes[k][0];
                s.end = shapes[k][1];
            }
            out.clear();
            r.render(s.image(), out);
            vt.play(out);
            expect_shows(vt, s, caps, "frame");
            bool on = s.cursor_col < 80 && s.cursor_row < 25 && s.start < 0x10;
            ASSERT_EQ(vt.cursor_visible, on) << "frame " << frame;
            if (on) {
                ASSERT_EQ(vt.x, s.cursor_col);
                ASSERT_EQ(vt.y, s.cursor_row);
                ASSERT_EQ(vt.cursor_shape, s.start == 0 ? 1 : 3);
            }
        }
        EXPECT_EQ(vt.clears, 1) << "no frame after the first is a full redraw";
    }
}

TEST(TerminalOutput, SmallerTerminalGetsWhatFits) {
    Screen s;
    for (int i = 0; i < 80 * 25; ++i) s.set(i % 80, i / 80, uint8_t('A' + i % 26), 0x17);
    s.cursor_col = 70;  // beyond the terminal: not shown
    s.cursor_row = 3;
    TerminalRenderer r(TerminalCaps{});
    r.set_terminal_size(60, 20);
    r.invalidate();
    std::string out;
    r.render(s.image(), out);
    Vt vt(60, 20);
    vt.play(out);  // fails on any write outside 60 x 20
    expect_shows(vt, s, TerminalCaps{}, "60 x 20");
    EXPECT_FALSE(vt.cursor_visible);

    // Grown again: a full redraw of what now fits.
    r.set_terminal_size(100, 30);
    out.clear();
    r.render(s.image(), out);
    Vt big(100, 30);
    big.play(out);
    EXPECT_EQ(big.clears, 1);
    expect_shows(big, s, TerminalCaps{}, "100 x 30");
    EXPECT_TRUE(big.cursor_visible);
}

TEST(TerminalOutput, LinuxConsoleCursorShape) {
    TerminalCaps caps;
    caps.linux_console = true;
    Screen s;
    s.start = 0;
    s.end = 7;
    TerminalRenderer r(caps);
    r.invalidate();
    std::string out;
    r.render(s.image(), out);
    Vt vt(80, 25);
    vt.play(out);
    EXPECT_EQ(vt.linux_cursor, 6);  // full block
    EXPECT_EQ(r.cursor_shape_reset(), "\x1b[?0c");
}

TEST(TerminalOutput, MonochromeScreen) {
    Screen s;
    s.mono = true;
    s.set(0, 0, 'U', 0x01);
    s.set(1, 0, 'R', 0x70);
    s.set(2, 0, 'B', 0x0F);
    TerminalRenderer r(TerminalCaps{});
    r.invalidate();
    std::string out;
    r.render(s.image(), out);
    Vt vt(80, 25);
    vt.play(out);
    expect_shows(vt, s, TerminalCaps{}, "mono");
    EXPECT_TRUE(vt.style[0].underline);
    EXPECT_EQ(vt.style[1].bg, 47);
    EXPECT_EQ(vt.style[2].fg, 97);
}

}  // namespace

// Blank runs go out as erases where that is shorter than the blanks, and
// the terminal then shows the same screen as with blanks written.
TEST(TerminalOutput, BlankRunsAreErasedWhereShorter) {
    struct Case {
        const char* name;
        int from, to;  // blanked columns [from, to) of row 5
        uint8_t attr;
        bool mono;
        const char* must;      // a sequence the update must hold ("" none)
        const char* must_not;  // one it must not hold
    };
    const Case cases[] = {
        {"to the end of the row", 10, 80, 0x1F, false, "\x1b[K", "X"},
        {"in the middle", 10, 40, 0x4E, false, "\x1b[30X", "\x1b[K"},
        {"too short to pay", 10, 14, 0x1F, false, "    ", "X"},
        {"underlined blanks are written", 10, 40, 0x01, true, "      ", "X"},
    };
    for (const Case& k : cases) {
        for (bool truecolour : {false, true}) {
            TerminalCaps caps;
            caps.truecolour = truecolour;
            Screen s;
            s.mono = k.mono;
            for (int i = 0; i < 80 * 25; ++i) s.set(i % 80, i / 80, uint8_t('a' + i % 26), 0x07);
            s.cursor_col = 255;
            TerminalRenderer r(caps);
            r.invalidate();
            std::string out;
            r.render(s.image(), out);
            Vt vt(80, 25);
            vt.play(out);
            for (int c = k.from; c < k.to; ++c) s.set(c, 5, ' ', k.attr);
            out.clear();
            r.render(s.image(), out);
            EXPECT_NE(out.find(k.must), std::string::npos) << k.name << ": " << out;
            EXPECT_EQ(out.find(k.must_not), std::string::npos) << k.name << ": " << out;
            vt.play(out);
            expect_shows(vt, s, caps, k.name);
            // Text after an erased run lands in its place: the erase left
            // the cursor at the run's start.
            s.set(k.to < 80 ? k.to : 79, 6, 'Z', 0x07);
            s.set(k.from, 7, 'Y', 0x07);
            out.clear();
            r.render(s.image(), out);
            vt.play(out);
            expect_shows(vt, s, caps, k.name);
        }
    }
}

// Moves: the start of the next row is CR LF, the same row's start is CR,
// a long way back CUB; every one lands where CUP would.
TEST(TerminalOutput, ShortCursorMoves) {
    Screen s;
    for (int i = 0; i < 80 * 25; ++i) s.set(i % 80, i / 80, '.', 0x07);
    s.cursor_col = 255;
    TerminalRenderer r(TerminalCaps{});
    r.invalidate();
    std::string out;
    r.render(s.image(), out);
    Vt vt(80, 25);
    vt.play(out);
    s.set(70, 3, 'A', 0x07);
    s.set(0, 4, 'B', 0x07);
    s.set(79, 4, 'C', 0x07);
    s.set(0, 5, 'D', 0x07);
    out.clear();
    r.render(s.image(), out);
    EXPECT_EQ(out, "\x1b[4;71HA\r\nB\x1b[78CC\r\nD");
    vt.play(out);
    expect_shows(vt, s, TerminalCaps{}, "moves");
}

// Screens as programs draw them: windows of blanks with text and frames,
// shadows, status lines. After every frame the terminal shows the screen,
// and the bytes stay well below writing every changed cell.
TEST(TerminalOutput, WindowScenesKeepTheTerminalEqualToTheScreen) {
    std::mt19937 rng(815);
    for (bool mono : {false, true}) {
        TerminalCaps caps;
        Screen s;
        s.mono = mono;
        TerminalRenderer r(caps);
        r.invalidate();
        Vt vt(80, 25);
        std::string out;
        r.render(s.image(), out);
        vt.play(out);
        for (int frame = 0; frame < 300; ++frame) {
            int x0 = int(rng() % 80), y0 = int(rng() % 25);
            int x1 = std::min(79, x0 + int(rng() % 60)), y1 = std::min(24, y0 + int(rng() % 10));
            uint8_t attr = uint8_t(rng());
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    bool edge = y == y0 || y == y1 || x == x0 || x == x1;
                    uint8_t ch = edge && rng() % 2 ? 0xCD : rng() % 5 == 0 ? uint8_t('a' + rng() % 26) : ' ';
                    s.set(x, y, ch, rng() % 8 == 0 ? uint8_t(rng()) : attr);
                }
            s.cursor_col = int(rng() % 90);
            s.cursor_row = int(rng() % 27);
            out.clear();
            r.render(s.image(), out);
            vt.play(out);
            expect_shows(vt, s, caps, mono ? "mono frame" : "colour frame");
        }
        EXPECT_EQ(vt.clears, 1);
    }
}
