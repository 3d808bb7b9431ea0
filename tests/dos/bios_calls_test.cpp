// BIOS and DOS services through the kit's int86 and intdos: registers and
// flags as the services leave them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "headless.h"
#include "pc.h"

#include "alloc.h"
#include "bios.h"
#include "dos.h"

namespace {

struct Call {
    const char* name;
    int intno;
    unsigned short ax_in, bx_in, cx_in, dx_in;
    const char* keys;  // typed before the call
    unsigned short ax_out;
    unsigned short flags_mask, flags_out;  // the bits checked and their values
};

void PrintTo(const Call& c, std::ostream* os) { *os << c.name; }

const Call calls[] = {
    {"key status, none waits: ZF set, AX 0", 0x16, 0x0100, 0, 0, 0, "", 0x0000, 0x0040, 0x0040},
    {"key status, a key waits: ZF clear, AX the key", 0x16, 0x0100, 0, 0, 0, "a", 0x1E61, 0x0040, 0x0000},
    {"extended key status, none: ZF set", 0x16, 0x1100, 0, 0, 0, "", 0x0000, 0x0040, 0x0040},
    {"extended key status, a key: ZF clear", 0x16, 0x1100, 0, 0, 0, "Z", 0x2C5A, 0x0040, 0x0000},
    {"read key", 0x16, 0x0000, 0, 0, 0, "q", 0x1071, 0, 0},
    {"video mode 3", 0x10, 0x0F00, 0, 0, 0, "", 0x5003, 0, 0},
    {"DOS input status, nothing waits", 0x21, 0x0B00, 0, 0, 0, "", 0x0B00, 0, 0},
    {"DOS input status, a key waits", 0x21, 0x0B00, 0, 0, 0, "k", 0x0BFF, 0, 0},
    {"DOS input without echo (07h)", 0x21, 0x0700, 0, 0, 0, "m", 0x076D, 0, 0},
    {"DOS input without echo (08h)", 0x21, 0x0800, 0, 0, 0, "n", 0x086E, 0, 0},
    {"DOS input with echo", 0x21, 0x0100, 0, 0, 0, "e", 0x0165, 0, 0},
    {"DOS output", 0x21, 0x0200, 0, 0, 0x0041, "", 0x0241, 0, 0},
    {"remove directory on no drive: carry set, AX 3", 0x21, 0x3A00, 0, 0, 0, "", 0x0003, 0x0001, 0x0001},
    {"idle interrupt 28h: unchanged", 0x28, 0x1234, 0x5678, 0x9ABC, 0xDEF0, "", 0x1234, 0xFFFF, 0x0000},
};

class BiosCall : public ::testing::TestWithParam<Call> {};

TEST_P(BiosCall, RegistersAndFlags) {
    const Call& c = GetParam();
    HeadlessHost& host = pc_boot_headless();
    host.type(c.keys);
    union REGS r = {};
    r.x.ax = c.ax_in;
    r.x.bx = c.bx_in;
    r.x.cx = c.cx_in;
    r.x.dx = c.dx_in;
    union REGS out = r;
    int ax = int86(c.intno, &r, &out);
    EXPECT_EQ(ax, out.x.ax);
    EXPECT_EQ(out.x.ax, c.ax_out) << std::hex << out.x.ax;
    EXPECT_EQ(out.x.flags & c.flags_mask, c.flags_out) << std::hex << out.x.flags;
    if (c.intno == 0x28) {
        EXPECT_EQ(out.x.bx, 0x5678);
        EXPECT_EQ(out.x.cx, 0x9ABC);
        EXPECT_EQ(out.x.dx, 0xDEF0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BiosCall, ::testing::ValuesIn(calls));

// A key that waits stays in the buffer after function 01h; 00h takes it.
TEST(BiosCalls, StatusLeavesTheKey) {
    HeadlessHost& host = pc_boot_headless();
    host.type("z");
    EXPECT_EQ(bioskey(1), 0x2C7A);
    EXPECT_EQ(bioskey(1), 0x2C7A);
    EXPECT_EQ(bioskey(0), 0x2C7A);
    EXPECT_EQ(_bios_keybrd(_KEYBRD_READY), 0u);
    EXPECT_EQ(bioskey(2), 0x20);  // NumLock, as the BIOS starts
}

TEST(BiosCalls, PrintFunctionsReachThePrinter) {
    PcSettings s;
    s.printers[0].kind = PrinterSetting::Kind::file;
    s.printers[0].target = "/dev/null";
    HeadlessHost& host = pc_boot_headless(s);
    EXPECT_EQ(biosprint(0, 'A', 0), 0x90);
    EXPECT_EQ(_bios_printer(_PRINTER_WRITE, 0, 'B'), 0x9042u);
    EXPECT_EQ(host.printer_bytes(0), (std::vector<uint8_t>{'A', 'B'}));
}

// Functions 09h and 0Ah work on buffers in the PC's memory (DS:DX).
TEST(BiosCalls, PrintStringAndBufferedInput) {
    HeadlessHost& host = pc_boot_headless();
    char* text = static_cast<char*>(farmalloc(64));
    ASSERT_NE(text, nullptr);
    std::strcpy(text, "Guten Tag$nicht");
    struct SREGS sr;
    segread(&sr);
    sr.ds = FP_SEG(text);
    union REGS r = {};
    r.h.ah = 0x09;
    r.x.dx = FP_OFF(text);
    intdosx(&r, &r, &sr);
    EXPECT_EQ(host.row_text(1).substr(0, 10), "Guten Tag ");

    host.type("abc\bd\r");
    text[0] = 4;  // room for three characters and the CR
    r.h.ah = 0x0A;
    intdosx(&r, &r, &sr);
    EXPECT_EQ(text[1], 3);
    EXPECT_EQ(std::string(text + 2, 4), "abd\r");
    EXPECT_EQ(host.row_text(1).substr(0, 13), "Guten Tagabd ");
    farfree(text);
}

TEST(BiosCalls, DateAndTime) {
    HeadlessHost& host = pc_boot_headless();
    setenv("TZ", "UTC", 1);
    tzset();
    host.set_clock_ms(1700000000000LL + 250);  // Tuesday 14 November 2023, 22:13:20.25
    struct date d;
    struct time t;
    getdate(&d);
    gettime(&t);
    EXPECT_EQ(d.da_year, 2023);
    EXPECT_EQ(d.da_mon, 11);
    EXPECT_EQ(d.da_day, 14);
    EXPECT_EQ(t.ti_hour, 22);
    EXPECT_EQ(t.ti_min, 13);
    EXPECT_EQ(t.ti_sec, 20);
    EXPECT_EQ(t.ti_hund, 25);
    struct dosdate_t dd;
    _dos_getdate(&dd);
    EXPECT_EQ(dd.dayofweek, 2);
    EXPECT_EQ(dd.year, 2023);
}

}  // namespace
