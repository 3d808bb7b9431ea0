// The console routines as Turbo C's conio keeps them: a text window, a text
// attribute, and output straight into video memory at the BIOS cursor.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "pc.h"
#include "weak.h"

#include "conio.h"

extern "C" {
__attribute__((weak)) int _wscroll = 1;     // Turbo C: console output scrolls the window at its bottom
__attribute__((weak)) int directvideo = 1;  // Turbo C: 1 video memory, 0 through the BIOS; both the same cells here
}

namespace {

constexpr uint16_t bda = 0x40;

struct Console {
    const uint8_t* booted = nullptr;  // the PC's memory when the state was set up
    int left = 1, top = 1, right = 80, bottom = 25;  // the window, screen coordinates
    int width = 80, height = 25;
    uint8_t attr = 0x07;
    uint8_t normattr = 0x07;
    int ungot = -1;  // the character ungetch gave back
};

Console console;

Regs video(uint8_t ah, Regs r = Regs{}) {
    r.h.ah = ah;
    pc_int86(0x10, &r, &r);
    return r;
}

bool mono() { return pc_peekb(bda, 0x49) == 7; }

// The cursor of page 0 in screen coordinates (1-based).
void cursor(int& x, int& y) {
    Regs r = video(0x03);
    x = r.h.dl + 1;
    y = r.h.dh + 1;
}

void set_cursor(int x, int y) {
    Regs r{};
    r.h.dl = uint8_t(x - 1);
    r.h.dh = uint8_t(y - 1);
    video(0x02, r);
}

// The state of a freshly booted PC: the whole screen, and the attribute of
// the cell under the cursor as the text attribute (as Turbo C starts).
Console& state() {
    Console& c = console;
    if (c.booted == pc_memory_base()) return c;
    c = Console{};
    c.booted = pc_memory_base();
    c.width = pc_peekb(bda, 0x4A);
    c.height = pc_peekb(bda, 0x84) + 1;
    if (c.width < 1 || c.width > 80) c.width = 80;
    if (c.height < 2) c.height = 25;
    c.right = c.width;
    c.bottom = c.height;
    Regs r = video(0x08);
    c.attr = c.normattr = r.h.ah ? r.h.ah : 0x07;
    return c;
}

// A graphics mode (04h-06h, 0Dh-13h): the BIOS draws the characters.
bool graphics_mode() {
    const uint8_t mode = pc_peekb(bda, 0x49);
    return mode >= 4 && mode != 7 && mode <= 0x13;
}

// Scrolls rows top..bottom, columns left..right (screen coordinates) up or
// down by lines rows (0: blank them) with the text attribute.
void scroll(bool up, int lines, int left, int top, int right, int bottom) {
    Regs r{};
    r.h.al = uint8_t(lines);
    // In a graphics mode BH is the new rows' colour: the text background.
    r.h.bh = graphics_mode() ? uint8_t(state().attr >> 4 & 7) : state().attr;
    r.h.cl = uint8_t(left - 1);
    r.h.ch = uint8_t(top - 1);
    r.h.dl = uint8_t(right - 1);
    r.h.dh = uint8_t(bottom - 1);
    video(up ? 0x06 : 0x07, r);
}

void put_cell(int x, int y, uint8_t ch, uint8_t attr) {
    const int width = state().width;  // 40 or 80 columns a row, as the mode has
    if (x < 1 || y < 1 || x > width || y > 50) return;
    if (graphics_mode()) {
        // In the graphics modes the text colour is the character's colour.
        Regs r{};
        r.h.dh = uint8_t(y - 1);
        r.h.dl = uint8_t(x - 1);
        video(0x02, r);
        r = Regs{};
        r.h.al = ch;
        r.h.bl = uint8_t(attr & 0x0F);
        r.x.cx = 1;
        video(0x09, r);
        return;
    }
    const uint16_t seg = mono() ? 0xB000 : 0xB800;
    const uint16_t off = uint16_t(pc_peekw(bda, 0x4E) + ((y - 1) * width + (x - 1)) * 2);
    pc_pokeb(seg, off, ch);
    pc_pokeb(seg, uint16_t(off + 1), attr);
}

// Writes n characters at the cursor (see putch in conio.h); the cursor is
// placed once at the end.
void write_text(const char* text, size_t n) {
    Console& c = state();
    int x, y;
    cursor(x, y);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t ch = uint8_t(text[i]);
        switch (ch) {
        case '\a': {
            Regs r{};
            r.h.al = 0x07;
            video(0x0E, r);
            break;
        }
        case '\b':
            if (x > c.left) --x;
            break;
        case '\n':
            ++y;
            break;
        case '\r':
            x = c.left;
            break;
        default:
            put_cell(x, y, ch, c.attr);
            ++x;
            break;
        }
        if (x > c.right) {
            x = c.left;
            ++y;
        }
        if (y > c.bottom) {
            if (_wscroll) scroll(true, 1, c.left, c.top, c.right, c.bottom);  // 0: the bottom line is written over
            y = c.bottom;
        }
    }
    set_cursor(x, y);
}

int read_key() {
    Console& c = state();
    if (c.ungot >= 0) {
        int ch = c.ungot;
        c.ungot = -1;
        return ch;
    }
    Regs r{};
    r.h.ah = 0x07;
    pc_int86(0x21, &r, &r);
    return r.h.al;
}

void echo(int ch) {
    char b = char(ch);
    write_text(&b, 1);
}

}  // namespace

QUORVEX_DOS_WEAK int kbhit(void) {
    if (state().ungot >= 0) return 1;
    Regs r{};
    r.h.ah = 0x0B;
    pc_int86(0x21, &r, &r);
    return r.h.al != 0;
}

QUORVEX_DOS_WEAK int getch(void) { return read_key(); }

QUORVEX_DOS_WEAK int getche(void) {
    int ch = read_key();
    echo(ch);
    return ch;
}

QUORVEX_DOS_WEAK int ungetch(int ch) {
    Console& c = state();
    if (c.ungot >= 0) return -1;
    c.ungot = ch & 0xFF;
    return c.ungot;
}

QUORVEX_DOS_WEAK int putch(int ch) {
    echo(ch);
    return ch & 0xFF;
}

QUORVEX_DOS_WEAK int cputs(const char* str) {
    size_t n = 0;
    while (str[n]) ++n;
    write_text(str, n);
    return n ? uint8_t(str[n - 1]) : 0;
}

QUORVEX_DOS_WEAK int cprintf(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) return n;
    if (size_t(n) < sizeof small) {
        write_text(small, size_t(n));
        return n;
    }
    std::vector<char> big(size_t(n) + 1);
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    write_text(big.data(), size_t(n));
    return n;
}

namespace {

// The console as a stdio stream for cscanf: each read is one key through
// getche. `ended` makes it report the end, so that what scanf pushed back
// can be taken out of the stream without waiting for a key.
struct KeyStream {
    bool ended = false;
};

ssize_t read_keys(void* cookie, char* buf, size_t size) {
    auto* keys = static_cast<KeyStream*>(cookie);
    if (keys->ended || size == 0) return 0;
    buf[0] = char(getche());
    return 1;
}

}  // namespace

QUORVEX_DOS_WEAK int cscanf(const char* format, ...) {
    KeyStream keys;
    cookie_io_functions_t io{};
    io.read = read_keys;
    FILE* in = fopencookie(&keys, "r", io);
    if (!in) return EOF;
    // Unbuffered: scanf reads one key at a time, never ahead of its format.
    std::setvbuf(in, nullptr, _IONBF, 0);
    va_list args;
    va_start(args, format);
    int n = std::vfscanf(in, format, args);
    va_end(args);
    // The character scanf looked at past its last field is given back.
    keys.ended = true;
    int past = std::fgetc(in);
    if (past != EOF) ungetch(past);
    std::fclose(in);
    return n;
}

// Reads until Enter or until str[0] - 1 characters are read (as DOS does);
// extended keys are ignored.
QUORVEX_DOS_WEAK char* cgets(char* str) {
    // As DOS's buffered input: str[0] counts the closing CR too, so at most
    // str[0] - 1 characters are read and the count, the text and its NUL
    // fit in str[0] + 2 bytes.
    const int most = uint8_t(str[0]) > 0 ? uint8_t(str[0]) - 1 : 0;
    int count = 0;
    while (count < most) {
        int ch = read_key();
        if (ch == 0) {
            read_key();
            continue;
        }
        if (ch == '\r') break;
        if (ch == '\b') {
            if (count > 0) {
                --count;
                write_text("\b \b", 3);
            }
            continue;
        }
        str[2 + count++] = char(ch);
        echo(ch);
    }
    str[1] = char(count);
    // str[0] = 0 leaves no room even for the NUL (the buffer is 2 bytes).
    if (str[0] != 0) str[2 + count] = 0;
    return str + 2;
}

QUORVEX_DOS_WEAK void gotoxy(int x, int y) {
    Console& c = state();
    if (x < 1 || y < 1 || x > c.right - c.left + 1 || y > c.bottom - c.top + 1) return;
    set_cursor(c.left + x - 1, c.top + y - 1);
}

QUORVEX_DOS_WEAK int wherex(void) {
    int x, y;
    cursor(x, y);
    return x - state().left + 1;
}

QUORVEX_DOS_WEAK int wherey(void) {
    int x, y;
    cursor(x, y);
    return y - state().top + 1;
}

QUORVEX_DOS_WEAK void clrscr(void) {
    Console& c = state();
    scroll(true, 0, c.left, c.top, c.right, c.bottom);
    set_cursor(c.left, c.top);
}

QUORVEX_DOS_WEAK void clreol(void) {
    Console& c = state();
    int x, y;
    cursor(x, y);
    if (x <= c.right) scroll(true, 0, x, y, c.right, y);
}

QUORVEX_DOS_WEAK void insline(void) {
    Console& c = state();
    int x, y;
    cursor(x, y);
    scroll(false, 1, c.left, y, c.right, c.bottom);
}

QUORVEX_DOS_WEAK void delline(void) {
    Console& c = state();
    int x, y;
    cursor(x, y);
    scroll(true, 1, c.left, y, c.right, c.bottom);
}

QUORVEX_DOS_WEAK void textcolor(int newcolor) {
    Console& c = state();
    c.attr = uint8_t((c.attr & 0x70) | (newcolor & 0x8F));
}

QUORVEX_DOS_WEAK void textbackground(int newcolor) {
    Console& c = state();
    c.attr = uint8_t((c.attr & 0x8F) | ((newcolor << 4) & 0x70));
}

QUORVEX_DOS_WEAK void textattr(int newattr) { state().attr = uint8_t(newattr); }

QUORVEX_DOS_WEAK void highvideo(void) { state().attr |= 0x08; }
QUORVEX_DOS_WEAK void lowvideo(void) { state().attr &= uint8_t(~0x08); }
QUORVEX_DOS_WEAK void normvideo(void) { state().attr = state().normattr; }

QUORVEX_DOS_WEAK void _setcursortype(int cur_t) {
    Regs r{};
    const bool m = mono();
    switch (cur_t) {
    case _NOCURSOR:
        r.x.cx = 0x2000;
        break;
    case _SOLIDCURSOR:
        r.x.cx = m ? 0x000C : 0x0007;
        break;
    default:
        r.x.cx = m ? 0x0B0C : 0x0607;
        break;
    }
    video(0x01, r);
}

QUORVEX_DOS_WEAK void window(int left, int top, int right, int bottom) {
    Console& c = state();
    if (left < 1 || top < 1 || right > c.width || bottom > c.height || left > right || top > bottom) return;
    c.left = left;
    c.top = top;
    c.right = right;
    c.bottom = bottom;
    set_cursor(left, top);
}

QUORVEX_DOS_WEAK void textmode(int newmode) {
    Console& c = state();
    static int last = -1;  // the mode before the last call
    const uint8_t mode = pc_peekb(bda, 0x49);
    const int now = mode != 7 && c.height > 25 ? int(C4350) : int(mode);
    if (newmode == LASTMODE) newmode = last < 0 ? now : last;
    last = now;
    Regs r{};
    r.h.al = uint8_t(newmode == C4350 ? C80 : newmode);
    video(0x00, r);
    if (newmode == C4350) {  // the 8x8 font: 43 rows on the EGA, 50 on the VGA
        Regs f{};
        f.x.ax = 0x1112;
        f.h.bl = 0;
        pc_int86(0x10, &f, &f);
    }
    // The window becomes the new screen; the attribute stays.
    const uint8_t attr = c.attr, normattr = c.normattr;
    c.booted = nullptr;
    Console& fresh = state();
    fresh.attr = attr;
    fresh.normattr = normattr;
}

QUORVEX_DOS_WEAK void gettextinfo(struct text_info* r) {
    Console& c = state();
    int x, y;
    cursor(x, y);
    r->winleft = uint8_t(c.left);
    r->wintop = uint8_t(c.top);
    r->winright = uint8_t(c.right);
    r->winbottom = uint8_t(c.bottom);
    r->attribute = c.attr;
    r->normattr = c.normattr;
    const uint8_t mode = pc_peekb(bda, 0x49);
    r->currmode = uint8_t(mode != 7 && c.height > 25 ? int(C4350) : int(mode));
    r->screenheight = uint8_t(c.height);
    r->screenwidth = uint8_t(c.width);
    r->curx = uint8_t(x - c.left + 1);
    r->cury = uint8_t(y - c.top + 1);
}
