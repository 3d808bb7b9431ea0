// Keyboard BIOS interrupt 16h and DOS console input (interrupt 21h function
// 06h): the 15-key ring buffer, grey keys, keys only the extended functions
// deliver, and how scripted input reaches a waiting or polling program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bios_data_area.h"
#include "headless.h"
#include "pc.h"

namespace {

uint16_t kbd(uint8_t ah, uint16_t cx = 0) {
    Regs r{};
    r.h.ah = ah;
    r.x.cx = cx;
    pc_int86(0x16, &r, &r);
    return r.x.ax;
}

uint8_t dos_poll() {
    Regs r{};
    r.h.ah = 0x06;
    r.h.dl = 0xFF;
    pc_int86(0x21, &r, &r);
    return r.h.al;
}

TEST(KeyboardBuffer, HoldsFifteenKeysInOrder) {
    pc_boot_headless();
    for (int i = 0; i < 15; ++i) EXPECT_EQ(kbd(0x05, uint16_t(0x1E00 | ('a' + i))) & 0xFF, 0) << i;
    EXPECT_EQ(kbd(0x05, 0x2C7A) & 0xFF, 1) << "the sixteenth key does not fit";
    for (int i = 0; i < 15; ++i) EXPECT_EQ(kbd(0x00), 0x1E00 | ('a' + i)) << i;
    EXPECT_EQ(kbd(0x01), 0) << "empty: status AX = 0";
    // The ring wraps: after 15 in and out, 15 more fit again.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(kbd(0x05, 0x3920) & 0xFF, 0);
    EXPECT_EQ(kbd(0x05, 0x3920) & 0xFF, 1);
}

TEST(KeyboardBuffer, StatusLooksWithoutTaking) {
    pc_boot_headless();
    kbd(0x05, 0x1C0D);
    EXPECT_EQ(kbd(0x01), 0x1C0D);
    EXPECT_EQ(kbd(0x01), 0x1C0D);
    EXPECT_EQ(kbd(0x00), 0x1C0D);
    EXPECT_EQ(kbd(0x01), 0);
}

TEST(KeyboardBuffer, GreyKeysAndExtendedOnlyKeys) {
    HeadlessHost& host = pc_boot_headless();
    host.key(0x48, 0xE0);  // grey Cursor Up
    host.key(0x85, 0x00);  // F11: above 84h
    host.key(0x8D, 0xE0);  // Ctrl+grey Up
    host.key(0x00, 0xE0);  // Alt+224 on the keypad: a character, not a grey key
    host.type("q");
    EXPECT_EQ(kbd(0x00), 0x4800) << "E0h becomes 00h";
    EXPECT_EQ(kbd(0x00), 0x00E0);
    EXPECT_EQ(kbd(0x00), 0x1071) << "F11 and Ctrl+Up were dropped";
    EXPECT_TRUE(host.script_done());

    host.key(0x48, 0xE0);
    host.key(0x85, 0x00);
    EXPECT_EQ(kbd(0x10), 0x48E0) << "the extended read keeps everything";
    EXPECT_EQ(kbd(0x10), 0x8500);
}

TEST(KeyboardBuffer, StatusDropsExtendedOnlyKeys) {
    pc_boot_headless();
    kbd(0x05, 0x8600);
    kbd(0x05, 0x3B00);
    EXPECT_EQ(kbd(0x11), 0x8600);
    EXPECT_EQ(kbd(0x01), 0x3B00);
    EXPECT_EQ(kbd(0x00), 0x3B00);
}

// Enhanced-only keys in the older scan code range are stored with F0h:
// functions 10h/11h give them with 00h, 00h/01h skip them. Keypad Enter and
// keypad / (scan code E0h) reach 00h/01h with their main keys' scan codes.
TEST(KeyboardBuffer, EnhancedMarkAndKeypadScanCodes) {
    pc_boot_headless();
    EXPECT_EQ(pc_peekb(bda::segment, bda::kbd_status3) & 0x10, 0x10) << "an enhanced keyboard";
    for (uint16_t key : {0x01F0, 0xE00D, 0x1CF0, 0xE02F, 0x3700 | 0xF0, 0x1E00}) kbd(0x05, key);
    EXPECT_EQ(kbd(0x11), 0x0100);
    EXPECT_EQ(kbd(0x10), 0x0100) << "Alt+Esc";
    EXPECT_EQ(kbd(0x10), 0xE00D) << "keypad Enter as stored";
    EXPECT_EQ(kbd(0x01), 0x352F) << "Alt+Enter skipped, keypad / with the scan code of /";
    EXPECT_EQ(kbd(0x00), 0x352F);
    EXPECT_EQ(kbd(0x00), 0x1E00) << "Alt+keypad * skipped";
    kbd(0x05, 0xE00A);
    EXPECT_EQ(kbd(0x00), 0x1C0A) << "Ctrl+keypad Enter";
}

// DOS reads the console through functions 00h/01h: its status and its reads
// skip what those skip and see keypad keys as they do.
TEST(KeyboardBuffer, DosConsoleSeesKeysAsFunction00h) {
    pc_boot_headless();
    auto dos = [](uint8_t ah) {
        Regs r{};
        r.h.ah = ah;
        pc_int86(0x21, &r, &r);
        return r.h.al;
    };
    kbd(0x05, 0x1CF0);  // Alt+Enter, enhanced only
    EXPECT_EQ(dos(0x0B), 0x00) << "nothing for the console";
    for (uint16_t key : {0x01F0, 0xE00D, 0x8600, 0x1E61}) kbd(0x05, key);
    EXPECT_EQ(dos(0x0B), 0xFF);
    EXPECT_EQ(dos(0x07), 0x0D) << "Alt+Esc skipped, keypad Enter";
    EXPECT_EQ(dos(0x08), 'a') << "F12 skipped";
}

TEST(KeyboardBuffer, HostKeysIntoAFullBufferAreDropped) {
    HeadlessHost& host = pc_boot_headless();
    for (int i = 0; i < 15; ++i) kbd(0x05, uint16_t(0x0200 | ('0' + i % 10)));
    host.type("x");
    kbd(0x01);  // an interrupt point: 'x' arrives and finds no room
    EXPECT_TRUE(host.script_done());
    for (int i = 0; i < 15; ++i) ASSERT_EQ(kbd(0x00) & 0xFF, '0' + i % 10);
    EXPECT_EQ(kbd(0x01), 0) << "'x' was lost";
    host.type("y");
    EXPECT_EQ(kbd(0x00) & 0xFF, 'y');
}

TEST(KeyboardBuffer, ShiftState) {
    pc_boot_headless();
    EXPECT_EQ(kbd(0x02) & 0xFF, pc_peekb(bda::segment, bda::shift_state));
    pc_pokeb(bda::segment, bda::shift_state, 0x43);
    EXPECT_EQ(kbd(0x02) & 0xFF, 0x43);
}

// Where the host sees the modifier keys themselves, the shift-state bytes
// follow them without a key; Scroll Lock and Insert stay the BIOS's own, and
// a key after it sets only the Shift, Ctrl and Alt bits.
TEST(KeyboardBuffer, ShiftEventsSetTheShiftStateBytes) {
    HeadlessHost& host = pc_boot_headless();
    pc_pokeb(bda::segment, bda::shift_state, 0x90);  // Scroll Lock and Insert active
    host.shift_state(0x46, 0x41, 0x04);              // left Shift, right Ctrl, Caps Lock (held)
    EXPECT_EQ(kbd(0x11), 0) << "a shift event is no key";
    EXPECT_EQ(pc_peekb(bda::segment, bda::shift_state), 0xD6);
    EXPECT_EQ(kbd(0x12), 0x41D6) << "function 12h: byte 18h in AH";
    EXPECT_EQ(pc_peekb(bda::segment, bda::kbd_status3) & 0x0C, 0x04) << "right Ctrl";
    host.shift_state(0x40, 0x00);
    host.key(0x1E, 'a');
    EXPECT_EQ(kbd(0x10), 0x1E61);
    EXPECT_EQ(pc_peekb(bda::segment, bda::shift_state), 0xD0) << "Caps Lock stays on after the key";
    EXPECT_EQ(pc_peekb(bda::segment, bda::kbd_status3) & 0x0C, 0);
    EXPECT_TRUE(host.script_done());
}

TEST(DosConsole, ExtendedKeyComesAsZeroThenScanCode) {
    HeadlessHost& host = pc_boot_headless();
    EXPECT_EQ(dos_poll(), 0) << "nothing waits";
    host.press_key("F1");
    host.type("k");
    host.key(0x50, 0xE0);  // grey Down
    EXPECT_EQ(dos_poll(), 0x00);
    EXPECT_EQ(dos_poll(), 0x3B);
    EXPECT_EQ(dos_poll(), 'k');
    EXPECT_EQ(dos_poll(), 0x00);
    EXPECT_EQ(dos_poll(), 0x50);
    EXPECT_EQ(dos_poll(), 0);
    EXPECT_EQ(kbd(0x01), 0) << "every key was taken";
}

TEST(DosConsole, OutputGoesThroughTheTeletype) {
    HeadlessHost& host = pc_boot_headless();
    for (char c : std::string("Hi\r\nyo")) {
        Regs r{};
        r.h.ah = 0x06;
        r.h.dl = uint8_t(c);
        pc_int86(0x21, &r, &r);
        EXPECT_EQ(r.h.al, uint8_t(c));
    }
    EXPECT_EQ(host.row_text(1).substr(0, 3), "Hi ");
    EXPECT_EQ(host.row_text(2).substr(0, 3), "yo ");
    EXPECT_EQ(host.cursor_col(), 3);
}

TEST(ScriptedInput, CheckpointSeesWhatTheProgramDrewBeforeTheNextKey) {
    HeadlessHost& host = pc_boot_headless();
    std::vector<std::string> seen;
    host.type("a");
    host.checkpoint([&] { seen.push_back(host.row_text(1).substr(0, 1)); });
    host.type("b");
    host.checkpoint([&] { seen.push_back(host.row_text(1).substr(0, 1)); });
    host.type("c");
    for (int i = 0; i < 3; ++i) {
        uint8_t ch = uint8_t(kbd(0x00));
        pc_pokeb(0xB800, 0, ch);  // the program shows the key it read
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(ScriptedInput, WaitRunsTheVirtualClockOn) {
    HeadlessHost& host = pc_boot_headless();
    host.set_clock_ms(1'000'000);
    host.type("a");
    host.wait(5000);
    host.type("b");
    EXPECT_EQ(kbd(0x00) & 0xFF, 'a');
    int64_t before = host.now_ms();
    EXPECT_EQ(kbd(0x00) & 0xFF, 'b');
    EXPECT_GE(host.now_ms(), 1'005'000);
    EXPECT_LT(host.now_ms(), before + 5100) << "the blocking wait jumped to the step, no further";
}

TEST(ScriptedInput, PollingLoopReachesAWaitingStep) {
    HeadlessHost& host = pc_boot_headless();
    host.set_clock_ms(0);
    host.wait(60'000);
    host.type("z");
    int polls = 0;
    while (dos_poll() == 0) ASSERT_LT(++polls, 100);
    EXPECT_GE(host.now_ms(), 60'000);
}

// Counts the routine's calls and the key it read.
int routine_calls = 0;
uint16_t routine_key = 0;
void reads_a_key() {
    ++routine_calls;
    Regs r{};
    r.h.ah = 0x00;
    pc_int86(0x16, &r, &r);
    routine_key = r.x.ax;
}

TEST(ScriptedInput, KeyTypedBeforeAClickGoesToTheWaitingProgram) {
    HeadlessHost& host = pc_boot_headless();
    Regs r{};
    r.x.ax = 0;
    pc_int86(0x33, &r, &r);  // reset the driver
    FarPtr at = pc_code_address(reads_a_key);
    r.x.ax = 0x0C;
    r.x.cx = 0x02;  // left button pressed
    r.x.dx = at.off;
    SegRegs s{};
    s.es = at.seg;
    pc_int86x(0x33, &r, &r, &s);

    host.type("a");
    host.click(10, 5);
    host.type("bc");
    EXPECT_EQ(kbd(0x00) & 0xFF, 'a');
    EXPECT_EQ(routine_calls, 0);
    EXPECT_EQ(kbd(0x00) & 0xFF, 'c');
    EXPECT_EQ(routine_calls, 1);
    EXPECT_EQ(routine_key & 0xFF, 'b') << "the routine read the key typed after the click";
}

TEST(ScriptedInput, NoMouseDriverMeansInterrupt33hChangesNothing) {
    PcSettings s;
    s.mouse = MouseKind::none;
    pc_boot_headless(s);
    Regs r{};
    r.x.ax = 0x0000;
    r.x.bx = 0x1234;
    pc_int86(0x33, &r, &r);
    EXPECT_EQ(r.x.ax, 0);
    EXPECT_EQ(r.x.bx, 0x1234);
}

using ScriptedInputDeathTest = ::testing::Test;

TEST_F(ScriptedInputDeathTest, WaitAfterTheScriptEndsStopsTheProgram) {
    EXPECT_EXIT(
        {
            HeadlessHost& host = pc_boot_headless();
            host.type("a");
            kbd(0x00);
            kbd(0x00);
        },
        ::testing::ExitedWithCode(3),
        "quorvex headless: script ended while the program waits for a key \\(int 16h function 00h\\)");
}

TEST_F(ScriptedInputDeathTest, PollingAfterTheScriptEndsStopsTheProgram) {
    EXPECT_EXIT(
        {
            pc_boot_headless();
            for (;;) dos_poll();
        },
        ::testing::ExitedWithCode(3),
        "script ended while the program polls for console input \\(int 21h function 06h\\)");
}

}  // namespace

namespace {

// Whatever a program wrote into the ring's pointers (40:1Ah head, 1Ch tail,
// 80h start, 82h end), the BIOS keeps them inside the buffer: int 21h 0Ch
// (empty the input) returns, the status reads no key, and a key put in
// comes back out. Every case runs on a fresh machine.
TEST(KeyboardBuffer, CorruptedPointersAreMended) {
    struct Case {
        uint16_t head, tail, start, end;
    };
    const Case cases[] = {
        {0x0100, 0x0200, 0x1E, 0x3E},  // head and tail outside the buffer
        {0x001F, 0x0021, 0x1E, 0x3E},  // odd: between slots
        {0x1E, 0x3E, 0x1E, 0x3E},      // tail at the end pointer itself
        {0x1E, 0x20, 0x3E, 0x1E},      // start after end
        {0x1E, 0x20, 0x1E, 0x1E},      // an empty range
        {0x1E, 0x20, 0xFFFE, 0xFFFF},  // past the segment
        {0xFFFF, 0x0000, 0x0000, 0xFFFE},  // a range over the whole segment, head between slots
        {0x0ACE, 0x1E, 0x0001, 0x0003},    // odd range
    };
    for (const Case& c : cases) {
        pc_boot_headless();
        pc_pokew(0x40, 0x1A, c.head);
        pc_pokew(0x40, 0x1C, c.tail);
        pc_pokew(0x40, 0x80, c.start);
        pc_pokew(0x40, 0x82, c.end);
        Regs r{};
        r.h.ah = 0x0C;  // empty the input, then nothing
        r.h.al = 0x00;
        pc_int86(0x21, &r, &r);
        const uint16_t start = pc_peekw(0x40, 0x80), end = pc_peekw(0x40, 0x82);
        EXPECT_TRUE(start % 2 == 0 && end % 2 == 0 && end >= start + 4) << std::hex << c.start << "-" << c.end;
        for (uint16_t at : {pc_peekw(0x40, 0x1A), pc_peekw(0x40, 0x1C)})
            EXPECT_TRUE(at >= start && at < end && (at - start) % 2 == 0) << std::hex << at;
        EXPECT_EQ(kbd(0x01), 0) << "the mended buffer is empty";
        EXPECT_EQ(kbd(0x05, 0x1E61) & 0xFF, 0);
        EXPECT_EQ(kbd(0x00), 0x1E61);
    }
}

}  // namespace
