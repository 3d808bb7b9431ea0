// Video BIOS, interrupt 10h: a colour adapter (VGA, or EGA with the EGA
// display setting) in text modes 0 and 1 (40 x 25) or 2 and 3 (80 columns;
// 25 rows, or 28, 43 or 50 after a font load) at B800h, or a monochrome
// adapter in mode 7 (B000h, 80 x 25). Page 0 is the one shown; the cursor of
// every page is kept in the BIOS data area.
#include <algorithm>

#include "bios_data_area.h"
#include "machine.h"
#include "vector_table.h"
#include "memory_access.h"
#include "vga.h"
#include "vga_device.h"
#include "video_graphics_text.h"

namespace {

// The colour DOS's console output draws in graphics modes (its teletype
// calls pass BL = 07h).
constexpr uint8_t console_graphics_colour = 0x07;

uint8_t bda_byte(uint16_t off) { return pcmem::read_byte(FarPtr{bda::segment, off}); }
void set_bda_byte(uint16_t off, uint8_t v) { pcmem::write_byte(FarPtr{bda::segment, off}, v); }
uint16_t bda_word(uint16_t off) { return pcmem::read_word(FarPtr{bda::segment, off}); }
void set_bda_word(uint16_t off, uint16_t v) { pcmem::write_word(FarPtr{bda::segment, off}, v); }

uint32_t video_base(const Machine& m) {
    return uint32_t(m.mono_adapter ? layout::mono_video_segment : layout::colour_video_segment) << 4;
}

// Linear address of the character byte of the cell (row, col) of the shown
// page; rows lie m.stride cells apart (40 in a 40-column mode). The
// attribute byte follows it.
uint32_t cell(const Machine& m, int row, int col) {
    return video_base(m) + uint32_t((row * m.stride + col) * 2);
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
    if (vga_in_graphics()) {  // the new rows take colour `attr`
        graphics_scroll(up, lines, top, left, bottom, right, attr);
        return;
    }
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
    if (vga_in_graphics()) {
        // Graphics modes: BL is the colour for both functions; the cells
        // go on along the row and the next ones, the cursor stays.
        int row, col;
        cursor(page, row, col);
        for (uint32_t n = 0; n < count && row < m.rows; ++n) {
            graphics_char_put(row, col, ch, attr, page);
            if (++col >= m.cols) {
                col = 0;
                ++row;
            }
        }
        return;
    }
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

bool is_ega(const Machine& m) { return m.settings.display == DisplayKind::ega_mono; }
bool is_vga(const Machine& m) { return !m.mono_adapter && !is_ega(m); }

// The colour adapter's modes: text 0-3, the CGA's 04h-06h, the EGA's 0Dh,
// 0Eh and 10h, and on the VGA 11h, 12h and 13h too.
bool video_mode_supported(const Machine& m, uint8_t mode) {
    if (m.mono_adapter) return mode == 7;
    if (mode <= 3) return true;
    const VgaModeTable* t = vga_graphics_mode(mode);
    return t && (is_vga(m) || t->height <= 350);
}

// The page size the BIOS records: the text of one screen rounded up to 2 KiB
// (4096 bytes at 80 x 25, 2048 at 40 x 25, 8192 at 80 x 43 and 80 x 50).
uint16_t page_bytes(const Machine& m) {
    const uint32_t bytes = uint32_t(m.stride) * uint32_t(m.rows) * 2;
    return uint16_t((bytes + 2047) / 2048 * 2048);
}

// Records the geometry where the library, the program and the host read it.
void publish_geometry(Machine& m) {
    set_bda_word(bda::video_cols, uint16_t(m.cols));
    set_bda_byte(bda::video_rows_minus_1, uint8_t(m.rows - 1));
    set_bda_word(bda::video_page_size, page_bytes(m));
    TextGeometry g;
    g.cols = m.cols;
    g.rows = m.rows;
    g.stride = m.stride;
    g.wide = m.wide;
    g.mono = m.mono_adapter;
    m.geometry.store(g.packed(), std::memory_order_release);
}

// Scan lines per character of a mode set: the monochrome adapter's 14, on
// the colour adapter what the vertical resolution gives the ROM font
// (200 lines: 8 x 8, 350: 8 x 14, 400: 8 x 16).
int mode_char_height(const Machine& m) {
    if (m.mono_adapter) return 14;
    return m.scan_lines == 200 ? 8 : m.scan_lines == 350 ? 14 : 16;
}

// A graphics mode: the text grid its characters take, the BIOS data area
// as the BIOS keeps it, and the device's registers.
void set_graphics_mode(Machine& m, uint8_t al, const VgaModeTable& t) {
    const uint8_t mode = al & 0x7F;
    m.wide = false;
    m.cols = t.text_cols;
    m.stride = t.text_cols;
    m.rows = t.text_rows;
    set_bda_byte(bda::video_mode, mode);
    set_bda_word(bda::video_page_start, 0);
    set_bda_byte(bda::active_page, 0);
    set_bda_word(bda::char_height, uint16_t(t.char_height));
    set_bda_word(bda::video_cols, uint16_t(m.cols));
    set_bda_byte(bda::video_rows_minus_1, uint8_t(m.rows - 1));
    set_bda_word(bda::video_page_size, t.page_bytes);
    TextGeometry g;
    g.cols = m.cols;
    g.rows = m.rows;
    g.stride = m.stride;
    m.geometry.store(g.packed(), std::memory_order_release);
    for (int p = 0; p < 8; ++p) set_cursor(p, 0, 0);
    // The CGA's mode control register for its modes; the others keep 29h.
    const uint8_t crt = mode == 0x04 ? 0x2A : mode == 0x05 ? 0x2E : mode == 0x06 ? 0x1E : 0x29;
    set_bda_byte(bda::crt_mode_select, crt);
    vga_mode_set(m, mode, (al & 0x80) != 0);
}

void set_mode(Machine& m, uint8_t al) {
    uint8_t mode = al & 0x7F;
    // Each adapter has only its own modes: 40-column text 0 (grey on a
    // composite monitor, colour here) and 1, 80-column text 2 and 3 and the
    // graphics modes on the colour adapter, 7 on the monochrome one. Any
    // other mode is ignored as an adapter without it ignores it.
    if (!video_mode_supported(m, mode)) return;
    if (const VgaModeTable* t = vga_graphics_mode(mode)) {
        set_graphics_mode(m, al, *t);
        return;
    }
    vga_mode_set(m, mode, (al & 0x80) != 0);
    m.wide = mode <= 1;
    m.cols = m.wide ? 40 : m.text_cols;
    m.stride = m.wide ? 40 : 80;
    m.rows = m.text_rows;
    set_bda_byte(bda::video_mode, mode);
    set_bda_word(bda::video_page_start, 0);
    set_bda_byte(bda::active_page, 0);
    set_bda_word(bda::char_height, uint16_t(mode_char_height(m)));
    publish_geometry(m);
    for (int p = 0; p < 8; ++p) set_cursor(p, 0, 0);
    set_bda_byte(bda::cursor_start_line, m.mono_adapter ? 0x0B : 0x06);
    set_bda_byte(bda::cursor_end_line, m.mono_adapter ? 0x0C : 0x07);
    // The mode control register as the BIOS keeps it at 40:65h: blinking on,
    // video on, 80 columns in modes 2, 3 and 7, grey in modes 0 and 2.
    static constexpr uint8_t crt_mode_of[8] = {0x2C, 0x28, 0x2D, 0x29, 0, 0, 0, 0x29};
    set_bda_byte(bda::crt_mode_select, crt_mode_of[mode & 7]);
    if (!(al & 0x80)) blank_rows(m, 0, m.rows - 1, 0, m.cols - 1, 0x07);  // bit 7: keep the screen
}

// Function 11h, AL = 11h/12h/14h: loads the ROM font of this many scan
// lines and sets the rows to what fit the vertical resolution (400 lines on
// the VGA: 28, 50 and 25 rows; 350 on the EGA: 25 and 43, and no 8 x 16
// font). Video memory and the cursor stay; the cursor shape becomes the
// usual underline.
void load_font(Machine& m, int height) {
    if (m.mono_adapter) return;  // the monochrome adapter has one font in ROM
    if (height == 16 && !is_vga(m)) return;
    const uint8_t mode = bda_byte(bda::video_mode);
    if (mode > 3) return;
    const int lines = m.scan_lines == 200 ? 400 : m.scan_lines;  // 200-line text is doubled
    m.rows = std::clamp(lines / height, 1, 50);
    set_bda_word(bda::char_height, uint16_t(height));
    publish_geometry(m);
    set_bda_byte(bda::cursor_start_line, 0x06);
    set_bda_byte(bda::cursor_end_line, 0x07);
}

// Int 10h function 10h but AL = 03h: the attribute controller's palette
// registers (the EGA's) and the VGA's DAC.
void palette_service(Machine& m, Regs& r, SegRegs& s) {
    const uint32_t table = pc_linear(FarPtr{s.es, r.x.dx});
    switch (r.h.al) {
    case 0x00: vga_set_palette_register(r.h.bl, r.h.bh); break;  // register BL takes BH
    case 0x01: vga_set_overscan(r.h.bh); break;                   // border colour BH
    case 0x02:  // the 16 registers and the border from the 17 bytes at ES:DX
        for (uint8_t i = 0; i < 16; ++i) vga_set_palette_register(i, pcmem::read_byte(table + i));
        vga_set_overscan(pcmem::read_byte(table + 16));
        break;
    case 0x07: r.h.bh = vga_get_palette_register(r.h.bl); break;  // read register BL into BH
    case 0x08: r.h.bh = vga_get_overscan(); break;
    case 0x09:  // the 16 registers and the border into the 17 bytes at ES:DX
        for (uint8_t i = 0; i < 16; ++i) pcmem::write_byte(table + i, vga_get_palette_register(i));
        pcmem::write_byte(table + 16, vga_get_overscan());
        break;
    case 0x10:  // DAC entry BX takes red DH, green CH, blue CL
        if (is_vga(m)) vga_set_dac(uint8_t(r.x.bx), r.h.dh, r.h.ch, r.h.cl);
        break;
    case 0x12:  // CX DAC entries from BX on take the red, green, blue triples at ES:DX
        if (!is_vga(m)) break;
        for (uint32_t i = 0; i < r.x.cx && r.x.bx + i < 256; ++i)
            vga_set_dac(uint8_t(r.x.bx + i), pcmem::read_byte(table + 3 * i), pcmem::read_byte(table + 3 * i + 1),
                        pcmem::read_byte(table + 3 * i + 2));
        break;
    case 0x15:  // DAC entry BX into DH, CH, CL
        if (is_vga(m)) vga_get_dac(uint8_t(r.x.bx), r.h.dh, r.h.ch, r.h.cl);
        break;
    case 0x17:  // CX DAC entries from BX on into triples at ES:DX
        if (!is_vga(m)) break;
        for (uint32_t i = 0; i < r.x.cx && r.x.bx + i < 256; ++i) {
            uint8_t red, green, blue;
            vga_get_dac(uint8_t(r.x.bx + i), red, green, blue);
            pcmem::write_byte(table + 3 * i, red);
            pcmem::write_byte(table + 3 * i + 1, green);
            pcmem::write_byte(table + 3 * i + 2, blue);
        }
        break;
    case 0x1A: {  // colour page state: BL paging mode (0: 4 pages of 64, 1: 16 of 16), BH the page
        if (!is_vga(m)) break;
        const VgaPaging p = vga_colour_paging();
        r.h.bl = p.sixteen_pages ? 1 : 0;
        r.h.bh = p.page;
        break;
    }
    default: break;
    }
}

}  // namespace

void video_boot(Machine& m) {
    m.mono_adapter = m.settings.display == DisplayKind::mono;
    m.scan_lines = is_ega(m) ? 350 : 400;
    int cols = m.settings.cols ? m.settings.cols : m.host->boot_cols();
    int rows = m.settings.rows ? m.settings.rows : m.host->boot_rows();
    cols = std::clamp(cols, 1, 80);
    rows = std::clamp(rows, 1, 50);
    // A mode set gives 25 rows (fewer when the host has fewer); a PC that
    // boots with more has loaded the 8 x 8 font (the monochrome adapter,
    // which has none, is given the rows all the same).
    m.text_cols = cols;
    m.text_rows = std::min(rows, 25);
    set_bda_word(bda::crtc_port, m.mono_adapter ? 0x3B4 : 0x3D4);
    vga_boot(m);
    set_mode(m, m.mono_adapter ? 7 : 3);
    if (rows > 25) {
        m.rows = rows;
        set_bda_word(bda::char_height, m.mono_adapter ? 14 : 8);
        publish_geometry(m);
    }
}

void video_teletype(uint8_t ch) { video_teletype_in(ch, console_graphics_colour); }

void video_teletype_in(uint8_t ch, uint8_t colour) {
    Machine& m = machine();
    const bool graphics = vga_in_graphics();
    int row, col;
    cursor(0, row, col);
    switch (ch) {
    case 0x07: break;  // bell: a real BIOS beeps
    case 0x08: if (col > 0) --col; break;
    case 0x0A: ++row; break;
    case 0x0D: col = 0; break;
    default:
        if (graphics) graphics_char_put(row, col, ch, colour, 0);
        else if (on_screen(m, row, col)) pcmem::write_byte(cell(m, row, col), ch);
        ++col;
        break;
    }
    if (col >= m.cols) {
        col = 0;
        ++row;
    }
    if (row >= m.rows && graphics) {
        // In a graphics mode the new line is blank in colour 0.
        graphics_scroll(true, 1, 0, 0, m.rows - 1, m.cols - 1, 0);
        row = m.rows - 1;
    } else if (row >= m.rows) {
        // The new line takes the attribute of the cell at the cursor.
        int r = m.rows - 1, c = col < m.cols ? col : 0;
        uint8_t attr = pcmem::read_byte(cell(m, r, c) + 1);
        scroll(m, true, 1, 0, 0, m.rows - 1, m.cols - 1, attr);
        row = m.rows - 1;
    }
    set_cursor(0, row, col);
}

static void bios_video(Regs& r, SegRegs& s) {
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
        if (vga_in_graphics()) {
            r.h.al = graphics_char_read(row, col, page_of(r.h.bh));
            r.h.ah = 0;
        } else if (page_of(r.h.bh) == 0 && on_screen(m, row, col)) {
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
    case 0x0E:  // teletype output of AL on the shown page (BEL, BS, LF, CR act); BL: colour in graphics
        video_teletype_in(r.h.al, r.h.bl);
        break;

    case 0x0F:  // read video mode: AL mode, AH columns, BH active page
        r.h.al = bda_byte(bda::video_mode);
        r.h.ah = uint8_t(bda_word(bda::video_cols));
        r.h.bh = bda_byte(bda::active_page);
        break;
    case 0x0B:  // BH = 0: background (border) colour BL; BH = 1: CGA palette BL
        if (m.mono_adapter) break;
        if (r.h.bh == 0) vga_set_cga_background(r.h.bl);
        else if (r.h.bh == 1) vga_set_cga_palette(r.h.bl);
        break;
    case 0x0C:  // write pixel: colour AL (bit 7 XOR but in mode 13h), page BH, column CX, row DX
        if (vga_in_graphics()) {
            const bool xor_it = (r.h.al & 0x80) && vga_mode_info().colours != 256;
            vga_write_pixel(int(r.x.cx), int(r.x.dx), xor_it ? uint8_t(r.h.al & 0x7F) : r.h.al, r.h.bh,
                            xor_it ? 3 : 0);
        }
        break;
    case 0x0D:  // read pixel of page BH at column CX, row DX into AL
        if (vga_in_graphics()) r.h.al = vga_read_pixel(int(r.x.cx), int(r.x.dx), r.h.bh);
        break;
    case 0x10:  // palette registers and the DAC
        if (r.h.al == 0x03) {  // attribute bit 7 blinks (BL = 1) or brightens the background (BL = 0)
            if (r.h.bl <= 1) {
                const uint8_t mode = bda_byte(bda::crt_mode_select);
                set_bda_byte(bda::crt_mode_select,
                             uint8_t(r.h.bl ? mode | bda::crt_blink_bit : mode & ~bda::crt_blink_bit));
            }
        } else if (!m.mono_adapter) {
            palette_service(m, r, s);
        }
        break;
    case 0x11:  // character generator
        switch (r.h.al) {
        case 0x11: load_font(m, 14); break;  // ROM 8 x 14 font, rows recalculated
        case 0x12: load_font(m, 8); break;   // ROM 8 x 8 font
        case 0x14: load_font(m, 16); break;  // ROM 8 x 16 font (VGA)
        case 0x30:  // font information: CX scan lines per character, DL rows - 1
            if (m.mono_adapter) break;
            r.x.cx = bda_word(bda::char_height);
            r.h.dl = bda_byte(bda::video_rows_minus_1);
            break;
        default: break;  // user fonts and the graphics fonts: not emulated
        }
        break;
    case 0x12:  // alternate select: BL says which
        if (m.mono_adapter) break;  // the monochrome adapter has no EGA BIOS
        if (r.h.bl == 0x10) {  // EGA information
            r.h.bh = is_ega(m) ? 1 : 0;  // 0 colour, 1 mono
            r.h.bl = 3;     // 256 KiB of video memory
            r.h.ch = 0;     // feature bits
            r.h.cl = 0x09;  // switch settings: enhanced colour display
        } else if (r.h.bl == 0x30 && is_vga(m) && r.h.al <= 2) {
            // Vertical resolution of the next text mode set: 200, 350, 400 lines.
            static constexpr int lines[] = {200, 350, 400};
            m.scan_lines = lines[r.h.al];
            r.h.al = 0x12;  // done
        }
        break;
    case 0x1A:  // display combination (VGA): AL = 00h reads, 01h writes
        if (!is_vga(m) || r.h.al > 1) break;
        if (r.h.al == 0) {
            r.h.bl = 0x08;  // VGA with an analogue colour display
            r.h.bh = 0x00;  // no second display
        }
        r.h.al = 0x1A;  // supported
        break;
    default:  // not emulated: registers unchanged
        break;
    }
}

void install_bios_video() { vector_install(0x10, bios_video); }
