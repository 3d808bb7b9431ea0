// The renderer's glyphs in the terminal's charset: UTF-8 as it is, anything
// else through terminal_charset's table, with the DEC special graphics set
// as G1 shifted in (SO) for the line drawing and out (SI) for the rest.
#include "cp437.h"
#include "terminal_charset.h"
#include "terminal_output.h"

void TerminalRenderer::append_glyph(uint8_t b, std::string& out) {
    if (caps_.charset == TerminalCharset::utf8) {
        out += cp437_to_utf8(b);
        return;
    }
    const NarrowGlyph g = cp437_narrow_glyph(b, caps_.charset);
    if (g.dec_graphics != line_drawing_) {
        out.push_back(g.dec_graphics ? '\x0e' : '\x0f');
        line_drawing_ = g.dec_graphics;
    }
    out.push_back(g.byte);
}

bool TerminalRenderer::glyph_in_current_set(uint8_t b) const {
    return caps_.charset == TerminalCharset::utf8 || cp437_narrow_glyph(b, caps_.charset).dec_graphics == line_drawing_;
}

void TerminalRenderer::start_charset(std::string& out) {
    line_drawing_ = false;
    if (caps_.charset != TerminalCharset::utf8) out += "\x1b)0\x0f";
}

void TerminalRenderer::end_charset(std::string& out) {
    if (!line_drawing_) return;
    out.push_back('\x0f');
    line_drawing_ = false;
}
