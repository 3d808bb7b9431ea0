// Video BIOS, interrupt 10h: a colour adapter in text mode 3 (B800h) or a
// monochrome adapter in mode 7 (B000h), 80 columns, 25, 43 or 50 rows. Page 0
// is the one shown; the cursor of every page is kept in the BIOS data area.
#include "bios_data_area.h"
#include "machine.h"
#include "memory_access.h"

namespace {

uint8_t bda_byte(uint16_t off) { return pcmem::read_byte(FarPtr{bda::segment, off}); }
void set_bda_byte(uint16_t off, uint8_t v) { pcmem::write_byte(FarPtr{bda::segment, off}, v); }
uint16_t bda_word(uint16_t off) { return pcmem::read_word(FarPtr{bda::segment, off}); }
void set_bda_word(uint16_t off, uint16_t v) { pcmem::write_word(FarPtr{bda::segment, off}, v); }

uint32_t video_base(const Machine& m) {
    return uint32_t(m.mono_adapter ? layout::mono_video_segment : layout::colour_video_segment) << 4;
}

// Linear address of the character byte of the cell (row, col) of the shown
// page; row stride 80 cells. The attribute byte follows it.
uint32_t cell(const Machine& m, int row, int col) {
    return video_base(m) + uint32_t((row * 80 + col) * 2);
}

bool on_screen(const Machine& m, int row, int col) {
    return row >= 0 && row < m.rows && col >= 0 && col < m.cols;
}

int page_of(uint8_t bh) { return bh & 7; }

void cursor(int page, int& row, int& col) {
    uint16_t pos = bda_word(uint16_t(bda::cursor_pos + 2 * page));
    col = pos & 0xFF;
    row = pos >> 8;
}

void set_cursor(int page, int row, int col) {
    set_bda_word(uint16_t(bda::cursor_pos + 2 * page), uint16_t((row & 0xFF) << 8 | (col & 0xFF)));
}

// Columns left..right of a row lie side by side in video memory (right < 80).
void blank_rows(Machine& m, int top, int bottom, int left, int right, uint8_t attr) {
    uint8_t blanks[80 * 2];
    for (int c = 0; c <= right - left; ++c) {
        blanks[2 * c] = ' ';
        blanks[2 * c + 1] = attr;
    }
    for (int r = top; r <= bottom; ++r)
        pcmem::copy_in(cell(m, r, left), blanks, size_t(right - left + 1) * 2);
}

void copy_row(Machine& m, int to, int from, int left, int right) {
    pcmem::copy(cell(m, to, left), cell(m, from, left), size_t(right - left + 1) * 2);
}

// Scrolls the window (top,left)-(bottom,right) by `lines` rows up (or down),
// filling with blanks in attr; lines = 0 or more than the height blanks it.
void scroll(Machine& m, bool up, int lines, int top, int left, int bottom, int right, uint8_t attr) {
    if (right >= m.cols) right = m.cols - 1;
    if (bottom >= m.rows) bottom = m.rows - 1;
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    if (lines == 0 || lines >= height) {
        blank_rows(m, top, bottom, left, right, attr);
        return;
    }
    if (up) {
        for (int r = top; r + lines <= bottom; ++r) copy_row(m, r, r + lines, left, right);
        blank_rows(m, bottom - lines + 1, bottom, left, right, attr);
    } else {
        for (int r = bottom; r - lines >= top; --r) copy_row(m, r, r - lines, left, right);
        blank_rows(m, top, top + lines - 1, left, right, attr);
    }
}

// Writes ch (and attr when with_attr) count times from the cursor on,
// without moving the cursor; stops at the end of the screen.
void write_repeated(Machine& m, int page, uint8_t ch, uint8_t attr, bool with_attr, uint16_t count) {
    if (page != 0) return;  // only page 0 is kept
    int row, col;
    cursor(page, row, col);
    if (!on_screen(m, row, col)) return;
    for (uint32_t n = 0; n < count && row < m.rows; ++n) {
        const uint32_t at = cell(m, row, col);
        pcmem::write_byte(at, ch);
        if (with_attr) pcmem::write_byte(at + 1, attr);
        if (++col >= m.cols) {  // past the last column: on to the next row
            col = 0;
            ++row;
        }
    }
}

bool video_mode_supported(const Machine& m, uint8_t mode) {
    return m.mono_adapter ? mode == 7 : mode == 2 || mode == 3;
}

void set_mode(Machine& m, uint8_t al) {
    uint8_t mode = al & 0x7F;
    // Each adapter has only its own text modes: 80-column text 2 (shades of
    // grey on a composite monitor, colour here) and 3 on the colour adapter,
    // 7 on the monochrome one. Any other mode is ignored as an adapter
    // without it ignores it.
    if (!video_mode_supported(m, mode)) return;
    set_bda_byte(bda::video_mode, mode);
    set_bda_word(bda::video_cols, uint16_t(m.cols));
    set_bda_byte(bda::video_rows_minus_1, uint8_t(m.rows - 1));
    for (int p = 0; p < 8; ++p) set_cursor(p, 0, 0);
    set_bda_byte(bda::cursor_start_line, m.mono_adapter ? 0x0B : 0x06);
    set_bda_byte(bda::cursor_end_line, m.mono_adapter ? 0x0C : 0x07);
    set_bda_byte(bda::crt_mode_select, 0x29);  // 80 columns, video on, blinking
    if (!(al & 0x80)) blank_rows(m, 0, m.rows - 1, 0, 79, 0x07);  // bit 7: keep the screen
}

}  // namespace

void video_boot(Machine& m) {
    m.mono_adapter = m.settings.display == DisplayKind::mono;
    int cols = m.settings.cols ? m.settings.cols : m.host->boot_cols();
    int rows = m.settings.rows ? m.settings.rows : m.host->boot_rows();
    m.cols = cols < 1 ? 1 : cols > 80 ? 80 : cols;
    m.rows = rows < 1 ? 1 : rows > 50 ? 50 : rows;
    set_bda_word(bda::video_page_size, uint16_t(m.rows <= 25 ? 4096 : 80 * m.rows * 2));
    set_bda_word(bda::video_page_start, 0);
    set_bda_byte(bda::active_page, 0);
    set_bda_word(bda::crtc_port, m.mono_adapter ? 0x3B4 : 0x3D4);
    set_bda_word(bda::char_height, m.mono_adapter ? 14 : m.rows > 25 ? 8 : 16);
    set_mode(m, m.mono_adapter ? 7 : 3);
}

void video_teletype(uint8_t ch) {
    Machine& m = machine();
    int row, col;
    cursor(0, row, col);
    switch (ch) {
    case 0x07: break;  // bell: a real BIOS beeps
    case 0x08: if (col > 0) --col; break;
    case 0x0A: ++row; break;
    case 0x0D: col = 0; break;
    default:
        if (on_screen(m, row, col)) pcmem::write_byte(cell(m, row, col), ch);
        ++col;
        break;
    }
    if (col >= m.cols) {
        col = 0;
        ++row;
    }
    if (row >= m.rows) {
        // The new line takes the attribute of the cell at the cursor.
        int r = m.rows - 1, c = col < m.cols ? col : 0;
        uint8_t attr = pcmem::read_byte(cell(m, r, c) + 1);
        scroll(m, true, 1, 0, 0, m.rows - 1, m.cols - 1, attr);
        row = m.rows - 1;
    }
    set_cursor(0, row, col);
}

void bios_video(Regs& r, SegRegs&) {
    Machine& m = machine();
    switch (r.h.ah) {
    case 0x00:  // set video mode AL (bit 7: do not clear)
        set_mode(m, r.h.al);
        break;
    case 0x01:  // set cursor shape: start line CH, end line CL
        set_bda_byte(bda::cursor_start_line, r.h.ch);
        set_bda_byte(bda::cursor_end_line, r.h.cl);
        break;
    case 0x02:  // set cursor position of page BH: row DH, column DL (any value is kept)
        set_cursor(page_of(r.h.bh), r.h.dh, r.h.dl);
        break;
    case 0x03: {  // read cursor of page BH: DH row, DL column, CH/CL shape
        int row, col;
        cursor(page_of(r.h.bh), row, col);
        r.h.dh = uint8_t(row);
        r.h.dl = uint8_t(col);
        r.h.ch = bda_byte(bda::cursor_start_line);
        r.h.cl = bda_byte(bda::cursor_end_line);
        break;
    }
    case 0x06:  // scroll up AL lines (0: blank) in CH,CL..DH,DL, new lines in attribute BH
    case 0x07:  // scroll down, the same registers
        scroll(m, r.h.ah == 0x06, r.h.al, r.h.ch, r.h.cl, r.h.dh, r.h.dl, r.h.bh);
        break;
    case 0x08: {  // read character AL and attribute AH at the cursor of page BH
        int row, col;
        cursor(page_of(r.h.bh), row, col);
        if (page_of(r.h.bh) == 0 && on_screen(m, row, col)) {
            r.h.al = pcmem::read_byte(cell(m, row, col));
            r.h.ah = pcmem::read_byte(cell(m, row, col) + 1);
        } else {
            r.h.al = ' ';
            r.h.ah = 0x07;
        }
        break;
    }
    case 0x09:  // write AL with attribute BL, CX times, at the cursor of page BH
        write_repeated(m, page_of(r.h.bh), r.h.al, r.h.bl, true, r.x.cx);
        break;
    case 0x0A:  // write AL CX times, keeping the attributes
        write_repeated(m, page_of(r.h.bh), r.h.al, 0, false, r.x.cx);
        break;
    case 0x0E:  // teletype output of AL on the shown page (BEL, BS, LF, CR act)
        video_teletype(r.h.al);
        break;
    case 0x0F:  // read video mode: AL mode, AH columns, BH active page
        r.h.al = bda_byte(bda::video_mode);
        r.h.ah = uint8_t(bda_word(bda::video_cols));
        r.h.bh = bda_byte(bda::active_page);
        break;
    case 0x10:  // AL = 03h: attribute bit 7 blinks (BL = 1) or brightens the background (BL = 0)
        if (r.h.al == 0x03 && r.h.bl <= 1) {
            const uint8_t mode = bda_byte(bda::crt_mode_select);
            set_bda_byte(bda::crt_mode_select,
                         uint8_t(r.h.bl ? mode | bda::crt_blink_bit : mode & ~bda::crt_blink_bit));
        }
        break;
    case 0x12:  // BL = 10h: EGA information; the monochrome adapter has no EGA BIOS
        if (r.h.bl == 0x10 && !m.mono_adapter) {
            r.h.bh = m.settings.display == DisplayKind::ega_mono ? 1 : 0;  // 0 colour, 1 mono
            r.h.bl = 3;     // 256 KiB of video memory
            r.h.ch = 0;     // feature bits
            r.h.cl = 0x09;  // switch settings: enhanced colour display
        }
        break;
    default:  // not emulated: registers unchanged
        break;
    }
}
