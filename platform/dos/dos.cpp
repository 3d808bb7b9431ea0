// DOS, interrupt 21h: the console functions, date and time and the end of a
// program; the file functions are in dos_files.cpp.
#include <cstdlib>
#include <ctime>
#include <string>

#include "dos_files.h"
#include "machine.h"
#include "vector_table.h"

namespace {

// The next console character without waiting, or false when none is there:
// an extended key comes as 00h and its scan code at the next read; keys only
// the extended BIOS functions know are dropped, as the BIOS's own functions
// drop them.
bool console_take(Machine& m, uint8_t& ch) {
    if (m.dos_pending_scan >= 0) {
        ch = uint8_t(m.dos_pending_scan);
        m.dos_pending_scan = -1;
        return true;
    }
    uint16_t key, stored;
    if (!keyboard_standard_key(key)) return false;
    keyboard_buffer_take(stored);
    ch = uint8_t(key);
    if (ch == 0) m.dos_pending_scan = key >> 8;
    return true;
}

// True when a console character waits (function 0Bh), without taking it.
bool console_ready(Machine& m) {
    if (m.dos_pending_scan >= 0) return true;
    uint16_t key;
    return keyboard_standard_key(key);
}

void console_io(Regs& r) {
    Machine& m = machine();
    if (r.h.dl != 0xFF) {  // output DL
        video_teletype(r.h.dl);
        r.h.al = r.h.dl;
        return;
    }
    // Input without waiting: AL = the character, 0 when none waits. An
    // extended key comes as 00h and its scan code at the next call.
    if (m.dos_pending_scan >= 0) {
        r.h.al = uint8_t(m.dos_pending_scan);
        m.dos_pending_scan = -1;
        return;
    }
    interrupt_point(false);
    if (uint8_t ch; console_take(m, ch)) {
        r.h.al = ch;
        return;
    }
    r.h.al = 0;
    host_idle("console input (int 21h function 06h)");
}

// Waits for the next console character (functions 01h, 07h, 08h, 0Ah). A
// character that waits already is read without an interrupt point.
uint8_t console_wait(const char* what) {
    Machine& m = machine();
    uint8_t ch;
    if (console_take(m, ch)) return ch;
    for (;;) {
        interrupt_point(true);
        if (console_take(m, ch)) return ch;
        host_wait_for_input(what, -1);
    }
}

// Function 09h: the text at DS:DX up to its "$" goes to the screen; at most
// one segment of it, as the offset wraps.
void print_string(Regs& r, SegRegs& s) {
    for (uint32_t i = 0; i < 0x10000; ++i) {
        uint8_t b = pc_peekb(s.ds, uint16_t(r.x.dx + i));
        if (b == '$') break;
        video_teletype(b);
    }
    r.h.al = '$';
}

// Function 0Ah: a line typed into the buffer at DS:DX. Byte 0 is the room
// (with the closing CR), byte 1 receives the count without the CR, the text
// follows. Backspace takes back a character; when the buffer is full every
// key but Enter and Backspace is refused with the bell.
void buffered_input(Regs& r, SegRegs& s) {
    uint8_t room = pc_peekb(s.ds, r.x.dx);
    if (room == 0) return;
    uint8_t count = 0;
    for (;;) {
        uint8_t ch = console_wait("a line (int 21h function 0Ah)");
        if (ch == 0) {  // an extended key: its scan code follows and is ignored
            console_wait("a line (int 21h function 0Ah)");
            continue;
        }
        if (ch == '\r') {
            pc_pokeb(s.ds, uint16_t(r.x.dx + 2 + count), '\r');
            video_teletype('\r');
            break;
        }
        if (ch == 0x08) {
            if (count > 0) {
                --count;
                video_teletype(0x08);
                video_teletype(' ');
                video_teletype(0x08);
            }
            continue;
        }
        if (count + 1 >= room) {
            video_teletype(0x07);
            continue;
        }
        pc_pokeb(s.ds, uint16_t(r.x.dx + 2 + count), ch);
        ++count;
        video_teletype(ch);
    }
    pc_pokeb(s.ds, uint16_t(r.x.dx + 1), count);
}

}  // namespace

std::string dos_console_line(size_t room, const char* what) {
    std::string line;
    auto shown_width = [](uint8_t ch) { return ch < 0x20 ? 2 : 1; };
    for (;;) {
        uint8_t ch = console_wait(what);
        if (ch == 0) {  // an extended key: its scan code follows and is ignored
            console_wait(what);
            continue;
        }
        if (ch == '\r') {
            video_teletype('\r');
            video_teletype('\n');
            return line;
        }
        if (ch == 0x08) {
            if (!line.empty()) {
                for (int i = shown_width(uint8_t(line.back())); i > 0; --i) {
                    video_teletype(0x08);
                    video_teletype(' ');
                    video_teletype(0x08);
                }
                line.pop_back();
            }
            continue;
        }
        if (line.size() >= room) {
            video_teletype(0x07);
            continue;
        }
        line.push_back(char(ch));
        if (ch < 0x20) {  // a control character shows as ^ and its letter (Ctrl+Z as ^Z)
            video_teletype('^');
            video_teletype(uint8_t(ch + 0x40));
        } else {
            video_teletype(ch);
        }
    }
}

namespace {

// The PC's clock as local calendar time (all fields 0 when it cannot be converted).
std::tm local_time(uint16_t* hundredths) {
    PcTime now = pc_clock();
    std::time_t seconds = std::time_t(now.seconds);
    std::tm t{};
    if (localtime_r(&seconds, &t) == nullptr) t = std::tm{};
    if (hundredths) *hundredths = uint16_t(now.millis / 10);
    return t;
}

// Ctrl+Break was pressed (DOS's 1Bh handler saw it) and DOS has not
// checked for it yet.
bool break_pending = false;

// DOS's check for Ctrl+C and Ctrl+Break, where it reads or writes the
// console (functions 01h, 02h, 08h, 09h): when the program has a handler at
// 23h it runs, and the function goes on (a read reads again). With DOS's
// own 23h the character is passed on as it came.
bool break_taken(Machine& m, int ch) {
    const bool by_break = break_pending && (ch == 0 || ch < 0);
    if (ch != 0x03 && !by_break) return false;
    if (!pc_is_program_routine(vector_get(0x23))) return false;
    break_pending = false;
    if (by_break && ch == 0) m.dos_pending_scan = -1;  // the second byte of Ctrl+Break's 0000h
    if (ch < 0) {
        // Written output: the 0000h of Ctrl+Break waits in the buffer still.
        uint16_t key;
        if (keyboard_buffer_peek(key) && key == 0) keyboard_buffer_take(key);
    }
    Regs r{};
    SegRegs s{layout::data_segment, layout::code_segment, layout::data_segment, layout::data_segment};
    vector_raise(0x23, r, s);
    return true;
}

// A console read of functions 01h and 08h, with DOS's break check.
uint8_t console_read_checked(Machine& m, const char* what) {
    for (;;) {
        const uint8_t ch = console_wait(what);
        if (!break_taken(m, ch)) return ch;
    }
}

// Functions 01h-0Ch: the console. Ctrl+C and Ctrl+Break reach the
// program's 23h handler at functions 01h, 02h, 08h and 09h (break_taken).
void console_function(Regs& r, SegRegs& s) {
    Machine& m = machine();
    switch (r.h.ah) {
    case 0x01:  // wait for a character and echo it: AL
        r.h.al = console_read_checked(m, "a character (int 21h function 01h)");
        video_teletype(r.h.al);
        break;
    case 0x02:  // output DL
        break_taken(m, -1);
        video_teletype(r.h.dl);
        r.h.al = r.h.dl;
        break;
    case 0x07:  // wait for a character without echo: AL
        r.h.al = console_wait("a character (int 21h function 07h)");
        break;
    case 0x08:  // the same, with DOS's check for Ctrl+C
        r.h.al = console_read_checked(m, "a character (int 21h function 08h)");
        break;
    case 0x09:
        break_taken(m, -1);
        print_string(r, s);
        break;
    case 0x0A:
        buffered_input(r, s);
        break;
    case 0x0B:  // input status: AL = FFh when a character waits, else 00h
        interrupt_point(false);
        r.h.al = console_ready(m) ? 0xFF : 0x00;
        if (!r.h.al) host_idle("console status (int 21h function 0Bh)");
        break;
    case 0x0C: {  // empty the input, then run input function AL (01h, 06h, 07h, 08h, 0Ah)
        interrupt_point(false);
        uint8_t ch;
        while (console_take(m, ch)) {
        }
        uint8_t then = r.h.al;
        if (then == 0x01 || then == 0x06 || then == 0x07 || then == 0x08 || then == 0x0A) {
            r.h.ah = then;
            if (then == 0x06) console_io(r);
            else console_function(r, s);
            r.h.ah = 0x0C;
        } else {
            r.h.al = 0;
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace

uint8_t dos_console_char(const char* what) { return console_wait(what); }

namespace {

void dos_services(Regs& r, SegRegs& s) {
    switch (r.h.ah) {
    case 0x25:  // set vector AL to DS:DX
        vector_set(r.h.al, FarPtr{s.ds, r.x.dx});
        break;
    case 0x35: {  // get vector AL: ES:BX
        const FarPtr v = vector_get(r.h.al);
        s.es = v.seg;
        r.x.bx = v.off;
        break;
    }
    case 0x01:  // console input with echo
    case 0x02:  // console output
    case 0x07:  // direct console input
    case 0x08:  // console input without echo
    case 0x09:  // print a "$"-ended string DS:DX
    case 0x0A:  // buffered input DS:DX
    case 0x0B:  // console input status
    case 0x0C:  // flush input, then an input function
        console_function(r, s);
        break;
    case 0x2A: {  // date: CX year, DH month, DL day, AL day of week (0 Sunday)
        std::tm t = local_time(nullptr);
        r.x.cx = uint16_t(t.tm_year + 1900);
        r.h.dh = uint8_t(t.tm_mon + 1);
        r.h.dl = uint8_t(t.tm_mday);
        r.h.al = uint8_t(t.tm_wday);
        break;
    }
    case 0x2C: {  // time: CH hour, CL minute, DH second, DL hundredths
        uint16_t hundredths = 0;
        std::tm t = local_time(&hundredths);
        r.h.ch = uint8_t(t.tm_hour);
        r.h.cl = uint8_t(t.tm_min);
        r.h.dh = uint8_t(t.tm_sec);
        r.h.dl = uint8_t(hundredths);
        break;
    }
    case 0x4C:  // end the program with status AL
        std::exit(r.h.al);
    case 0x06:  // direct console I/O: DL = FFh input without waiting, else output DL
        console_io(r);
        break;
    default:  // the file functions, or not emulated: registers unchanged
        dos_file_services(r, s);
        break;
    }
}

// DOS's own critical-error handler: a program that has not set one gets
// Fail (AL = 3), so the call that met the error reports it (no prompt is
// shown on the PC's screen).
void dos_critical_error(Regs& r, SegRegs&) { r.h.al = 3; }

// Vectors DOS keeps that hold no code of their own here: the end address of
// the program (22h), never raised, and Ctrl+C (23h), whose default DOS
// handles where it reads the console (break_taken).
void dos_end_address(Regs&, SegRegs&) {}
void dos_ctrl_c(Regs&, SegRegs&) {}

// DOS's 1Bh: the BIOS saw Ctrl+Break; DOS checks for it at its next console call.
void dos_break_key(Regs&, SegRegs&) { break_pending = true; }

}  // namespace

void install_dos() {
    break_pending = false;
    vector_install(0x21, dos_services);
    vector_install(0x1B, dos_break_key);
    vector_install(0x22, dos_end_address);
    vector_install(0x23, dos_ctrl_c);
    vector_install(0x24, dos_critical_error);
}
