// Microsoft C's text functions: a text window on the screen, a position in
// it, colours, wrapping and scrolling, written through the video BIOS
// (int 10h 02h, 09h, 06h/07h), so the same calls work in the text modes and,
// in the BIOS's font, in the graphics modes.
#include <utility>

#include "../bgi/bgi_state.h"
#include "../weak.h"
#include "graph_state.h"
#include "pc.h"

GraphText graph_text;

namespace {

// The attribute (text modes) or colour (graphics modes) characters take.
uint8_t attribute() {
    if (graph_in_graphics()) return uint8_t(graph_text.colour);
    const int c = graph_text.colour;
    return uint8_t((graph_text.background & 7) << 4 | (c & 15) | (c & 16 ? 0x80 : 0));
}

int window_width() { return graph_text.col2 - graph_text.col1 + 1; }
int window_height() { return graph_text.row2 - graph_text.row1 + 1; }

// The BIOS cursor at the text position.
void place_cursor() {
    const int row = graph_text.row1 + graph_text.row - 2, col = graph_text.col1 + graph_text.col - 2;
    bgi_video(0x02, 0, uint16_t(graph_text_page() << 8), 0, uint16_t(row << 8 | col));
}

// The window's lines move up by `lines` (down when negative); the lines
// freed take the background.
void scroll(int lines) {
    if (lines == 0) return;
    const int n = lines < 0 ? -lines : lines;
    const uint8_t blank = graph_in_graphics() ? 0 : uint8_t((graph_text.background & 7) << 4 | 0x07);
    bgi_video(lines > 0 ? 0x06 : 0x07, uint8_t(n >= window_height() ? 0 : n), uint16_t(blank << 8),
          uint16_t((graph_text.row1 - 1) << 8 | (graph_text.col1 - 1)),
          uint16_t((graph_text.row2 - 1) << 8 | (graph_text.col2 - 1)));
}

void new_line() {
    graph_text.col = 1;
    if (++graph_text.row > window_height()) {
        scroll(1);
        graph_text.row = window_height();
    }
}

// Character c at the text position, which moves on (wrapping or not).
void put(unsigned char c) {
    if (graph_text.col > window_width()) {
        if (!graph_text.wrap) return;  // past the edge without wrapping: dropped
        new_line();
    }
    place_cursor();
    bgi_video(0x09, c, uint16_t(graph_text_page() << 8 | attribute()), 1);
    ++graph_text.col;
}

void write(const char* text, int length, bool controls) {
    graph_text_start();
    for (int i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (controls && c == '\n') new_line();
        else if (controls && c == '\r') graph_text.col = 1;
        else put(c);
    }
    if (graph_text.col > window_width() && graph_text.wrap) new_line();
    place_cursor();
}

}  // namespace

void graph_text_start() {
    if (!graph_text.fresh) return;
    graph_text.fresh = false;
    graph_text.startup_mode = pc_peekb(0x40, 0x49) & 0x7F;
    graph_text_reset();
    // The position the program started at: where the BIOS cursor stands.
    graph_text.row = pc_peekb(0x40, 0x51) + 1;
    graph_text.col = pc_peekb(0x40, 0x50) + 1;
}

void graph_text_reset() {
    graph_text.row1 = graph_text.col1 = 1;
    graph_text.row2 = graph_rows();
    graph_text.col2 = graph_columns();
    graph_text.row = graph_text.col = 1;
    graph_text.colour = short(graph_in_graphics() ? (bgi.mode ? bgi.mode->colours - 1 : 15) & 0x0F : 7);
    graph_text.background = 0;
    graph_text.wrap = true;
}

QUORVEX_DOS_WEAK void _settextwindow(short row1, short col1, short row2, short col2) {
    graph_text_start();
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    graph_text.row1 = row1 < 1 ? 1 : row1;
    graph_text.col1 = col1 < 1 ? 1 : col1;
    graph_text.row2 = row2 > graph_rows() ? graph_rows() : row2;
    graph_text.col2 = col2 > graph_columns() ? graph_columns() : col2;
    graph_text.row = graph_text.col = 1;
    place_cursor();
}

QUORVEX_DOS_WEAK void _gettextwindow(short* row1, short* col1, short* row2, short* col2) {
    graph_text_start();
    if (row1) *row1 = short(graph_text.row1);
    if (col1) *col1 = short(graph_text.col1);
    if (row2) *row2 = short(graph_text.row2);
    if (col2) *col2 = short(graph_text.col2);
}

QUORVEX_DOS_WEAK struct rccoord _settextposition(short row, short col) {
    graph_text_start();
    const rccoord old = {short(graph_text.row), short(graph_text.col)};
    graph_text.row = row < 1 ? 1 : row > window_height() ? window_height() : row;
    graph_text.col = col < 1 ? 1 : col > window_width() ? window_width() : col;
    place_cursor();
    return old;
}

QUORVEX_DOS_WEAK struct rccoord _gettextposition(void) {
    graph_text_start();
    return {short(graph_text.row), short(graph_text.col)};
}

QUORVEX_DOS_WEAK void _outtext(const char* text) {
    if (text) write(text, -1, true);
}

QUORVEX_DOS_WEAK void _outmem(const char* text, short length) {
    if (text && length > 0) write(text, length, false);
}

QUORVEX_DOS_WEAK short _settextcolor(short index) {
    graph_text_start();
    const short old = graph_text.colour;
    graph_text.colour = short(index & 31);
    return old;
}

QUORVEX_DOS_WEAK short _gettextcolor(void) {
    graph_text_start();
    return graph_text.colour;
}

QUORVEX_DOS_WEAK long _setbkcolor(long color) {
    graph_text_start();
    if (graph_in_graphics()) return _remappalette(0, color);  // the background is pixel value 0
    const long old = graph_text.background;
    graph_text.background = color & 15;
    return old;
}

QUORVEX_DOS_WEAK long _getbkcolor(void) {
    graph_text_start();
    if (graph_in_graphics()) {
        const long now = _remappalette(0, 0);
        _remappalette(0, now);
        return now;
    }
    return graph_text.background;
}

QUORVEX_DOS_WEAK short _wrapon(short option) {
    graph_text_start();
    const short old = graph_text.wrap ? _GWRAPON : _GWRAPOFF;
    graph_text.wrap = option == _GWRAPON;
    return old;
}

QUORVEX_DOS_WEAK short _displaycursor(short toggle) {
    graph_text_start();
    const short old = graph_text.cursor ? _GCURSORON : _GCURSOROFF;
    static uint16_t shape = 0x0607;  // the shape to give back (the BIOS's, saved at the first hiding)
    const uint16_t now = pc_peekw(0x40, 0x60);
    if (toggle == _GCURSOROFF && graph_text.cursor) {
        shape = now;
        bgi_video(0x01, 0, 0, 0x2000);
    } else if (toggle == _GCURSORON && !graph_text.cursor) {
        bgi_video(0x01, 0, 0, shape);
    }
    graph_text.cursor = toggle == _GCURSORON;
    return old;
}

QUORVEX_DOS_WEAK short _settextcursor(short attr) {
    const short old = short(pc_peekw(0x40, 0x60));
    bgi_video(0x01, 0, 0, uint16_t(attr));
    return old;
}

QUORVEX_DOS_WEAK short _gettextcursor(void) { return short(pc_peekw(0x40, 0x60)); }

QUORVEX_DOS_WEAK void _scrolltextwindow(short lines) {
    graph_text_start();
    scroll(lines);
}

QUORVEX_DOS_WEAK void _clearscreen(short area) {
    graph_text_start();
    if (area == _GVIEWPORT && graph_in_graphics()) {
        bgi_clear_viewport();
        return;
    }
    const uint8_t blank = graph_in_graphics() ? 0 : uint8_t((graph_text.background & 7) << 4 | 0x07);
    if (area == _GWINDOW) {
        scroll(window_height());
    } else {
        bgi_video(0x06, 0, uint16_t(blank << 8), 0, uint16_t((graph_rows() - 1) << 8 | (graph_columns() - 1)));
    }
    graph_text.row = graph_text.col = 1;
    place_cursor();
}

QUORVEX_DOS_WEAK short _settextrows(short rows) {
    graph_text_start();
    if (graph_in_graphics()) return short(graph_rows());
    // The ROM fonts give the VGA's 400 lines 25 (8 x 16), 28 (8 x 14) or 50 (8 x 8) rows.
    if (rows == _MAXTEXTROWS || rows >= 43) bgi_video(0x11, 0x12);
    else if (rows > 25) bgi_video(0x11, 0x11);
    else bgi_video(0x11, 0x14);
    graph_text_reset();
    return short(graph_rows());
}
