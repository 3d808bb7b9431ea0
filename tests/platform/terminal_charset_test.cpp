// A terminal that does not take UTF-8: the charset the locale names, the
// glyph table (lines keep their shape in the DEC special graphics set,
// letters their base letter), and the renderer's bytes, played into a small
// model of a VT terminal with G0/G1 and shifts, which must show the PC's
// screen in those glyphs and never be left shifted into the line drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cp437.h"
#include "terminal_charset.h"
#include "terminal_output.h"

namespace {

TEST(TerminalCharset, CodesetNames) {
    const std::pair<const char*, TerminalCharset> cases[] = {
        {"UTF-8", TerminalCharset::utf8},          {"utf8", TerminalCharset::utf8},
        {"ISO-8859-1", TerminalCharset::latin1},   {"iso88591", TerminalCharset::latin1},
        {"ISO-8859-15", TerminalCharset::latin9},  {"ANSI_X3.4-1968", TerminalCharset::ascii},
        {"", TerminalCharset::ascii},              {"KOI8-R", TerminalCharset::ascii},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(charset_of_codeset(name), want) << name;
}

// The environment's locale, first of LC_ALL, LC_CTYPE, LANG; a locale not
// installed here by the codeset in its name.
TEST(TerminalCharset, FromTheLocale) {
    struct Case {
        const char *lc_all, *lc_ctype, *lang;
        TerminalCharset want;
    };
    const Case cases[] = {
        {"C", nullptr, "C.UTF-8", TerminalCharset::ascii},
        {nullptr, nullptr, "C.UTF-8", TerminalCharset::utf8},
        {"", "C.UTF-8", "C", TerminalCharset::utf8},
        {nullptr, nullptr, nullptr, TerminalCharset::ascii},
        {"xx_YY.UTF-8@euro", nullptr, nullptr, TerminalCharset::utf8},  // not installed anywhere
        {"xx_YY.ISO-8859-1", nullptr, nullptr, TerminalCharset::latin1},
        {"xx_YY", nullptr, nullptr, TerminalCharset::ascii},
    };
    auto set = [](const char* var, const char* v) { v ? setenv(var, v, 1) : unsetenv(var); };
    for (const Case& c : cases) {
        set("LC_ALL", c.lc_all);
        set("LC_CTYPE", c.lc_ctype);
        set("LANG", c.lang);
        EXPECT_EQ(charset_from_locale(), c.want) << (c.lc_all ? c.lc_all : "-") << " " << (c.lang ? c.lang : "-");
    }
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("LANG");
}

// The arms of a line-drawing glyph: up, down, left, right (single or double alike).
int arms(char32_t cp) {
    static const std::map<char32_t, int> table = [] {
        std::map<char32_t, int> t;
        enum { U = 1, D = 2, L = 4, R = 8 };
        auto add = [&t](std::u32string_view glyphs, int a) {
            for (char32_t g : glyphs) t[g] = a;
        };
        add(U"│║", U | D);
        add(U"─═", L | R);
        add(U"┌╔╒╓", D | R);
        add(U"┐╗╕╖", D | L);
        add(U"└╚╘╙∟", U | R);
        add(U"┘╝╛╜", U | L);
        add(U"├╠╞╟", U | D | R);
        add(U"┤╣╡╢", U | D | L);
        add(U"┬╦╤╥", D | L | R);
        add(U"┴╩╧╨", U | L | R);
        add(U"┼╬╪╫", U | D | L | R);
        return t;
    }();
    auto it = table.find(cp);
    return it == table.end() ? 0 : it->second;
}

// The DEC special graphics characters as Unicode.
char32_t dec_graphic(char c) {
    static const std::map<char, char32_t> table = {
        {'j', U'┘'}, {'k', U'┐'}, {'l', U'┌'}, {'m', U'└'}, {'n', U'┼'}, {'q', U'─'}, {'t', U'├'},
        {'u', U'┤'}, {'v', U'┴'}, {'w', U'┬'}, {'x', U'│'}, {'a', U'▒'}, {'`', U'◆'}, {'f', U'°'},
        {'g', U'±'}, {'y', U'≤'}, {'z', U'≥'}, {'{', U'π'}, {'}', U'£'}, {'~', U'·'},
    };
    auto it = table.find(c);
    return it == table.end() ? 0 : it->second;
}

// Every byte in every narrow charset: one printable 7-bit byte (or a Latin
// one in a Latin charset); every line keeps its arms; shades stay shades;
// umlauts keep their letter.
TEST(TerminalCharset, EveryGlyphHasAStandIn) {
    for (TerminalCharset cs : {TerminalCharset::ascii, TerminalCharset::latin1, TerminalCharset::latin9}) {
        for (int b = 0; b < 256; ++b) {
            const NarrowGlyph g = cp437_narrow_glyph(uint8_t(b), cs);
            const uint8_t byte = uint8_t(g.byte);
            const char32_t cp = cp437_to_unicode(uint8_t(b));
            SCOPED_TRACE(b);
            if (cs == TerminalCharset::ascii || byte < 0x80) {
                EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << int(byte);
            } else {
                EXPECT_EQ(char32_t(byte), cp) << "a Latin byte shows its own code point";
            }
            if (g.dec_graphics) {
                ASSERT_NE(dec_graphic(g.byte), 0u) << "not a DEC special graphics character: " << g.byte;
            }
            if (arms(cp)) {
                ASSERT_TRUE(g.dec_graphics);
                EXPECT_EQ(arms(dec_graphic(g.byte)), arms(cp));
            }
            if (b >= 0x20 && b < 0x7F) EXPECT_EQ(g.byte, char(b));
        }
        for (uint8_t shade : {0xB0, 0xB1, 0xB2}) EXPECT_EQ(dec_graphic(cp437_narrow_glyph(shade, cs).byte), U'▒');
    }
    const std::pair<uint8_t, char> letters[] = {{0x84, 'a'}, {0x94, 'o'}, {0x81, 'u'}, {0x8E, 'A'},
                                                {0x99, 'O'}, {0x9A, 'U'}, {0xE1, 's'}, {0x82, 'e'}};
    for (const auto& [b, want] : letters) EXPECT_EQ(cp437_narrow_glyph(b, TerminalCharset::ascii).byte, want);
    // Latin-1 has ½ and ä; Latin-9 replaced ½ with œ.
    EXPECT_EQ(uint8_t(cp437_narrow_glyph(0x84, TerminalCharset::latin1).byte), 0xE4);
    EXPECT_EQ(uint8_t(cp437_narrow_glyph(0xAB, TerminalCharset::latin1).byte), 0xBD);
    EXPECT_LT(uint8_t(cp437_narrow_glyph(0xAB, TerminalCharset::latin9).byte), 0x80);
}

// A VT terminal with G0 ASCII and G1 designated by ESC ) 0, shifted with SO
// and SI: it keeps the glyph of every cell as Unicode (Latin bytes as their
// code points). Cursor moves, erases and SGR as the renderer uses them.
struct NarrowVt {
    int cols, rows;
    std::vector<char32_t> glyph;
    int x = 0, y = 0;
    bool g1_graphics = false;
    bool shifted = false;

    NarrowVt(int c, int r) : cols(c), rows(r), glyph(size_t(c * r), U' ') {}

    void play(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            const uint8_t b = uint8_t(bytes[i++]);
            if (b == '\r') x = 0;
            else if (b == '\n') ++y;
            else if (b == 0x0E) shifted = true;
            else if (b == 0x0F) shifted = false;
            else if (b == 0x1B && i < bytes.size() && bytes[i] == ')') {
                ASSERT_LT(i + 1, bytes.size());
                g1_graphics = bytes[i + 1] == '0';
                i += 2;
            } else if (b == 0x1B) {
                ASSERT_EQ(bytes[i], '[');
                ++i;
                std::string params;
                while (i < bytes.size() && uint8_t(bytes[i]) >= 0x20 && uint8_t(bytes[i]) <= 0x3F) params += bytes[i++];
                ASSERT_LT(i, bytes.size());
                csi(params, bytes[i++]);
            } else {
                ASSERT_TRUE(b >= 0x20 && b != 0x7F && (b < 0x80 || b >= 0xA0)) << "byte " << int(b);
                ASSERT_TRUE(x < cols && y < rows);
                char32_t cp = b;
                if (shifted) {
                    ASSERT_TRUE(g1_graphics) << "shifted into a G1 that is not the line drawing";
                    cp = dec_graphic(char(b));
                    ASSERT_NE(cp, 0u) << "not a line drawing character: " << char(b);
                }
                glyph[size_t(y * cols + x)] = cp;
                if (x < cols - 1) ++x;
            }
        }
    }

    void csi(const std::string& params, char final_byte) {
        if (!params.empty() && (params[0] == '?' || params.back() == ' ')) return;  // cursor modes
        std::vector<int> v;
        if (!params.empty()) {
            int cur = 0;
            for (char c : params) {
                if (c == ';') { v.push_back(cur); cur = 0; }
                else cur = cur * 10 + (c - '0');
            }
            v.push_back(cur);
        }
        const int n = v.empty() ? 1 : v[0];
        switch (final_byte) {
        case 'H': y = v.size() > 0 ? v[0] - 1 : 0; x = v.size() > 1 ? v[1] - 1 : 0; break;
        case 'C': x += n; break;
        case 'D': x -= n; break;
        case 'X': for (int c = x; c < std::min(x + n, cols); ++c) glyph[size_t(y * cols + c)] = U' '; break;
        case 'K': for (int c = x; c < cols; ++c) glyph[size_t(y * cols + c)] = U' '; break;
        case 'J': std::fill(glyph.begin(), glyph.end(), U' '); break;
        case 'm': break;
        default: ADD_FAILURE() << "unexpected sequence " << final_byte;
        }
    }
};

// What the model must show for byte b.
char32_t expected_glyph(uint8_t b, TerminalCharset cs) {
    const NarrowGlyph g = cp437_narrow_glyph(b, cs);
    return g.dec_graphics ? dec_graphic(g.byte) : char32_t(uint8_t(g.byte));
}

// Frames of random bytes (many lines and letters among them) with partial
// changes: after every render the model shows the screen's stand-ins and is
// shifted back to ASCII; the frame ends the first render with G1 designated.
TEST(TerminalCharset, RendererDrawsWithLineDrawingAndShiftsBack) {
    for (TerminalCharset cs : {TerminalCharset::ascii, TerminalCharset::latin1}) {
        TerminalCaps caps;
        caps.charset = cs;
        TerminalRenderer renderer(caps);
        renderer.set_terminal_size(80, 25);
        NarrowVt vt(80, 25);
        std::mt19937 rng(7);
        ScreenImage image;
        image.cols = 80;
        image.rows = 25;
        image.cells.assign(80 * 25 * 2, 0);
        for (int frame = 0; frame < 20; ++frame) {
            const int changes = frame == 0 ? 80 * 25 : 200;
            for (int k = 0; k < changes; ++k) {
                const size_t cell = frame == 0 ? size_t(k) : size_t(rng() % (80 * 25));
                // Half the time a line or a shade, so runs of both sets meet.
                image.cells[cell * 2] = rng() % 2 ? uint8_t(0xB0 + rng() % 48) : uint8_t(rng());
                image.cells[cell * 2 + 1] = rng() % 3 ? 0x1F : uint8_t(rng());
            }
            std::string out;
            renderer.render(image, out);
            vt.play(out);
            ASSERT_FALSE(vt.shifted) << "the render ended in the line drawing set";
            for (int i = 0; i < 80 * 25; ++i)
                ASSERT_EQ(vt.glyph[size_t(i)], expected_glyph(image.cells[size_t(i) * 2], cs))
                    << "frame " << frame << " cell " << i % 80 << "," << i / 80;
        }
        EXPECT_TRUE(vt.g1_graphics);
    }
}

// A UTF-8 terminal gets no charset sequences at all.
TEST(TerminalCharset, Utf8TerminalGetsNoShifts) {
    TerminalRenderer renderer{TerminalCaps{}};
    renderer.set_terminal_size(80, 25);
    ScreenImage image;
    image.cols = 80;
    image.rows = 25;
    image.cells.assign(80 * 25 * 2, 0x07);
    image.cells[0] = 0xC9;  // ╔
    std::string out;
    renderer.render(image, out);
    EXPECT_EQ(out.find('\x0e'), std::string::npos);
    EXPECT_EQ(out.find("\x1b)"), std::string::npos);
    EXPECT_NE(out.find("╔"), std::string::npos);
}

}  // namespace
