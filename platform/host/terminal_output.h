// The emulated text screen as terminal output: the bytes that turn what the
// terminal shows into what video memory holds, sending only cells that
// changed (frame diffing), blank runs as erases, the shortest cursor moves
// and colours only where they change, with the hardware cursor at its place
// and shape.
// Pure: it writes into a string and does no I/O.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host.h"
#include "terminal_colours.h"

// The look of the hardware cursor that the terminal can give it.
enum class CursorLook : uint8_t { hidden, underline, block };

// The look of a cursor with these start and end scan lines: hidden when the
// start line has bit 5 set, lies beyond the cell or below the end line; a
// block when it covers at least half the cell (8 lines, 14 on the
// monochrome adapter); an underline otherwise (the one-line and the usual
// two-line cursor: terminals have no thinner underline).
CursorLook cursor_look(uint8_t start, uint8_t end, bool mono);

// A copy of the PC's screen as the host last took it from a VideoFrame.
struct ScreenImage {
    int cols = 0;
    int rows = 0;
    // Character, attribute; 80 cells per row whatever the mode's stride
    // (a 40-column mode fills the first 40 of each row).
    std::vector<uint8_t> cells;
    int cursor_col = 0;          // 0-based
    int cursor_row = 0;
    CursorLook cursor = CursorLook::hidden;
    bool mono = false;
    bool wide = false;           // a 40-column mode: each cell twice as wide
    bool graphics = false;       // a graphics mode: `pixels` is the screen, the cells are not
    GraphicsFrame pixels;

    // Copies the frame (rows x frame.stride cells, laid out 80 to a row) and
    // its cursor.
    void take(const VideoFrame& frame);

    // True when take(frame) would leave this image as it is.
    bool same_as(const VideoFrame& frame) const;

    bool operator==(const ScreenImage&) const = default;
};

class TerminalRenderer {
public:
    explicit TerminalRenderer(const TerminalCaps& caps) : caps_(caps) {}

    // The terminal is cols x rows cells. Cells beyond it are not drawn. A
    // change makes the next render a full redraw.
    void set_terminal_size(int cols, int rows);

    // The terminal's content and modes are no longer known (first frame, a
    // resize, a return from suspension): the next render clears it and
    // draws every cell, the cursor and its shape.
    void invalidate() { known_ = false; }

    // Appends to out the bytes that make the terminal show `image`: the cells
    // that differ from what it shows (all of them after invalidate), then the
    // cursor. Appends nothing when nothing changed.
    void render(const ScreenImage& image, std::string& out);

    // The escape sequence that sets the cursor look (DECSCUSR, or the Linux
    // console's own), without showing or hiding it.
    std::string cursor_shape_sequence(CursorLook look) const;

    // The sequence that gives the terminal its default cursor shape back.
    std::string cursor_shape_reset() const;

private:
    // True when the cell shows nothing but its background: a blank glyph
    // without underline (its foreground and blink cannot be seen).
    static bool blank_cell(const uint8_t* cell, bool mono);
    // Moves the terminal's cursor to (col, row) the shortest way it knows.
    void move_to(int col, int row, const ScreenImage& image, std::string& out);
    // Changes the terminal's SGR state to st.
    void set_style(const CellStyle& st, std::string& out);
    // The glyph of code page 437 byte b in the terminal's charset (on a
    // terminal without UTF-8 with the line drawing set shifted in or out
    // as it needs); glyph_in_current_set says whether it needs no shift.
    void append_glyph(uint8_t b, std::string& out);
    bool glyph_in_current_set(uint8_t b) const;
    // On a terminal without UTF-8: the line drawing set made G1 and G0
    // shifted in (after a clear), and G0 shifted in again at the end of a
    // render, so the terminal is never left drawing lines.
    void start_charset(std::string& out);
    void end_charset(std::string& out);

    TerminalCaps caps_;
    int term_cols_ = 80;
    int term_rows_ = 25;
    bool known_ = false;
    // What the terminal shows, cell by cell (character, attribute), at stride 80.
    std::vector<uint8_t> shown_;
    bool shown_mono_ = false;
    // The terminal's cursor and current SGR state.
    int at_col_ = -1;  // -1: unknown
    int at_row_ = -1;
    CellStyle style_;
    bool style_known_ = false;
    bool cursor_visible_ = false;
    CursorLook shape_ = CursorLook::hidden;  // hidden: not yet set
    bool line_drawing_ = false;               // G1, the DEC special graphics, shifted in
};
