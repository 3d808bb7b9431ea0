// The terminal input decoder: terminal bytes to PC keys (scan code,
// character, shift bits) and mouse cells and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal_input.h"

using namespace std::string_literals;

namespace {

constexpr uint8_t S = 0x02;  // Shift
constexpr uint8_t C = 0x04;  // Ctrl
constexpr uint8_t A = 0x08;  // Alt

InputEvent K(uint8_t scan, uint8_t ch, uint8_t shift = 0) {
    InputEvent e;
    e.kind = InputEvent::Kind::key;
    e.scan = scan;
    e.ch = ch;
    e.shift = shift;
    return e;
}

InputEvent M(int col, int row, uint8_t buttons) {
    InputEvent e;
    e.kind = InputEvent::Kind::mouse;
    e.col = int16_t(col);
    e.row = int16_t(row);
    e.buttons = buttons;
    return e;
}

std::string describe(const std::vector<InputEvent>& events) {
    std::string s;
    char buf[64];
    for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::key) {
            std::snprintf(buf, sizeof buf, "key %02X/%02X s%02X; ", e.scan, e.ch, e.shift);
        } else if (e.kind == InputEvent::Kind::shift) {
            std::snprintf(buf, sizeof buf, "shift %02X %02X %02X; ", e.shift, e.shift2, e.shift3);
        } else {
            std::snprintf(buf, sizeof buf, "mouse %d,%d b%d; ", e.col, e.row, e.buttons);
        }
        s += buf;
    }
    return s.empty() ? "(nothing)" : s;
}

std::vector<InputEvent> decode(const std::string& bytes) {
    TerminalInputDecoder d;
    std::vector<InputEvent> out;
    d.feed(bytes, 0, out);
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<InputEvent> want;
};

std::string x10(int code, int col, int row) {
    return "\x1b[M"s + char(32 + code) + char(32 + col) + char(32 + row);
}

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // Characters with their US scan codes.
        {"letter", "a", {K(0x1E, 'a')}},
        {"capital letter carries Shift", "Z", {K(0x2C, 'Z', S)}},
        {"digit", "7", {K(0x08, '7')}},
        {"shifted digit row", "!@(", {K(0x02, '!', S), K(0x03, '@', S), K(0x0A, '(', S)}},
        {"punctuation", ";'`\\,./-=[]",
         {K(0x27, ';'), K(0x28, '\''), K(0x29, '`'), K(0x2B, '\\'), K(0x33, ','), K(0x34, '.'),
          K(0x35, '/'), K(0x0C, '-'), K(0x0D, '='), K(0x1A, '['), K(0x1B, ']')}},
        {"space", " ", {K(0x39, ' ')}},
        {"Enter", "\r", {K(0x1C, 0x0D)}},
        {"Tab", "\t", {K(0x0F, 0x09)}},
        {"Backspace as DEL", "\x7f", {K(0x0E, 0x08)}},
        {"Backspace as BS", "\x08", {K(0x0E, 0x08)}},
        {"Ctrl+C is a key", "\x03", {K(0x2E, 0x03, C)}},
        {"Ctrl+Z and Ctrl+S are keys", "\x1a\x13", {K(0x2C, 0x1A, C), K(0x1F, 0x13, C)}},
        {"Ctrl+J", "\n", {K(0x24, 0x0A, C)}},
        {"Ctrl+backslash", "\x1c", {K(0x2B, 0x1C, C)}},
        {"Ctrl+space", "\0"s, {K(0x03, 0x00, C)}},

        // Cursor and editing keys, in the encodings terminals use.
        {"cursor keys", "\x1b[A\x1b[B\x1b[C\x1b[D", {K(0x48, 0), K(0x50, 0), K(0x4D, 0), K(0x4B, 0)}},
        {"cursor keys, application mode", "\x1bOA\x1bOD", {K(0x48, 0), K(0x4B, 0)}},
        {"Home End xterm", "\x1b[H\x1b[F", {K(0x47, 0), K(0x4F, 0)}},
        {"Home End VT220", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {K(0x47, 0), K(0x4F, 0), K(0x47, 0), K(0x4F, 0)}},
        {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {K(0x52, 0), K(0x53, 0), K(0x49, 0), K(0x51, 0)}},
        {"keypad centre", "\x1b[E", {K(0x4C, 0)}},

        // Function keys.
        {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {K(0x3B, 0), K(0x3C, 0), K(0x3D, 0), K(0x3E, 0)}},
        {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
         {K(0x3F, 0), K(0x40, 0), K(0x41, 0), K(0x42, 0), K(0x43, 0), K(0x44, 0), K(0x85, 0), K(0x86, 0)}},
        {"F1-F5 VT220", "\x1b[11~\x1b[15~", {K(0x3B, 0), K(0x3F, 0)}},
        {"F1-F5 Linux console", "\x1b[[A\x1b[[E", {K(0x3B, 0), K(0x3F, 0)}},

        // xterm modifier parameters.
        {"Shift+Up", "\x1b[1;2A", {K(0x48, 0, S)}},
        {"Ctrl+Up Ctrl+Down", "\x1b[1;5A\x1b[1;5B", {K(0x8D, 0, C), K(0x91, 0, C)}},
        {"Ctrl+Left Ctrl+Right", "\x1b[1;5D\x1b[1;5C", {K(0x73, 0, C), K(0x74, 0, C)}},
        {"Alt+Left", "\x1b[1;3D", {K(0x9B, 0, A)}},
        {"Ctrl+Home Ctrl+End", "\x1b[1;5H\x1b[1;5F", {K(0x77, 0, C), K(0x75, 0, C)}},
        {"Ctrl+PgUp Ctrl+PgDn", "\x1b[5;5~\x1b[6;5~", {K(0x84, 0, C), K(0x76, 0, C)}},
        {"Ctrl+Del Alt+Ins", "\x1b[3;5~\x1b[2;3~", {K(0x93, 0, C), K(0xA2, 0, A)}},
        {"Shift+F1 Ctrl+F1 Alt+F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", {K(0x54, 0, S), K(0x5E, 0, C), K(0x68, 0, A)}},
        {"Alt+F3", "\x1b[1;3R", {K(0x6A, 0, A)}},
        {"Alt+F3 VT220 style", "\x1b[13;3~", {K(0x6A, 0, A)}},
        {"Shift+F5 Ctrl+F10 Alt+F10", "\x1b[15;2~\x1b[21;5~\x1b[21;3~", {K(0x58, 0, S), K(0x67, 0, C), K(0x71, 0, A)}},
        {"F11 F12 with modifiers", "\x1b[23;2~\x1b[24;5~\x1b[23;3~", {K(0x87, 0, S), K(0x8A, 0, C), K(0x8B, 0, A)}},
        {"Alt wins over Ctrl and Shift", "\x1b[1;8A", {K(0x98, 0, S | C | A)}},
        {"Shift+F1 old xterm", "\x1bO2P", {K(0x54, 0, S)}},
        {"Shift+Tab", "\x1b[Z", {K(0x0F, 0x00, S)}},
        {"rxvt Shift+Ins, Ctrl+Del", "\x1b[2$\x1b[3^", {K(0x52, 0, S), K(0x93, 0, C)}},
        {"rxvt Shift+Up, Ctrl+Up", "\x1b[a\x1bOa", {K(0x48, 0, S), K(0x8D, 0, C)}},
        {"rxvt Shift+F3 to Shift+F10", "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
         {K(0x56, 0, S), K(0x57, 0, S), K(0x58, 0, S), K(0x59, 0, S), K(0x5A, 0, S), K(0x5B, 0, S),
          K(0x5C, 0, S), K(0x5D, 0, S)}},
        {"rxvt Shift+F12, Ctrl+F1, Ctrl+Shift+F3", "\x1b[24$\x1b[11^\x1b[25^",
         {K(0x88, 0, S), K(0x5E, 0, C), K(0x60, 0, S | C)}},
        {"rxvt Ctrl+Shift+Home, Ctrl+Shift+F5", "\x1b[7@\x1b[15@", {K(0x77, 0, S | C), K(0x62, 0, S | C)}},
        {"rxvt codes 27 and 30 are no keys", "\x1b[27~\x1b[30~x", {K(0x2D, 'x')}},

        // Alt as an Esc prefix.
        {"Alt+letter: scan code, character 0", "\x1b" "a\x1bx", {K(0x1E, 0, A), K(0x2D, 0, A)}},
        {"Alt+Shift+letter", "\x1b" "A", {K(0x1E, 0, A | S)}},
        {"Alt+digit row", "\x1b" "1\x1b" "0\x1b-\x1b=", {K(0x78, 0, A), K(0x81, 0, A), K(0x82, 0, A), K(0x83, 0, A)}},
        // Keys only the enhanced keyboard has are marked with F0h (see the BIOS).
        {"Alt+Enter Alt+Backspace Alt+Tab", "\x1b\r\x1b\x7f\x1b\t", {K(0x1C, 0xF0, A), K(0x0E, 0xF0, A), K(0xA5, 0, A)}},
        {"Alt+Esc as Esc Esc, then a key", "\x1b\x1bx", {K(0x01, 0xF0, A), K(0x2D, 'x')}},
        {"Alt+Esc, then a sequence", "\x1b\x1b\x1b[A", {K(0x01, 0xF0, A), K(0x48, 0)}},
        {"Alt with punctuation", "\x1b;\x1b/\x1b`\x1b,", {K(0x27, 0xF0, A), K(0x35, 0xF0, A), K(0x29, 0xF0, A), K(0x33, 0xF0, A)}},
        {"Alt+Space", "\x1b ", {K(0x39, 0x20, A)}},
        // The Meta form: an Esc in front of any key's sequence is Alt held with it.
        {"Alt+Up, Alt+F3 and Alt+Del as Esc and the key (rxvt)", "\x1b\x1b[A\x1b\x1b[13~\x1b\x1b[3~",
         {K(0x98, 0, A), K(0x6A, 0, A), K(0xA3, 0, A)}},
        {"Alt+F1 and Alt+Home in SS3 form", "\x1b\x1bOP\x1b\x1bOH", {K(0x68, 0, A), K(0x97, 0, A)}},
        {"an Alt the parameters name too counts once (mlterm)", "\x1b\x1b[1;3R\x1b\x1b[1;7A",
         {K(0x6A, 0, A), K(0x98, 0, A | C)}},
        {"Alt with the keypad", "\x1b\x1bOk\x1b\x1bOM", {K(0x4E, 0xF0, A), K(0xA6, 0, A)}},
        {"Alt with CSI u and modifyOtherKeys forms", "\x1b\x1b[13;5u\x1b\x1b[27;5;9~\x1b\x1b[27;2;33~",
         {K(0x1C, 0xF0, A | C), K(0xA5, 0, A | C), K(0x78, 0, A | S)}},
        {"Alt+Shift+Tab", "\x1b\x1b[Z", {K(0xA5, 0, A | S)}},
        {"rxvt Alt+Shift+Up, Alt+Ctrl+Up", "\x1b\x1b[a\x1b\x1bOa", {K(0x98, 0, A | S), K(0x98, 0, A | C)}},
        {"Alt with the Linux console F1", "\x1b\x1b[[A", {K(0x68, 0, A)}},
        {"Alt+Esc never sticks to a mouse report", "\x1b\x1b[<0;3;2M\x1b[A", {M(2, 1, 1), K(0x48, 0)}},
        {"Esc before a control character", "\x1b\x03", {K(0x01, 0x1B), K(0x2E, 0x03, C)}},

        // Modified characters (modifyOtherKeys, CSI u).
        {"Ctrl+a modifyOtherKeys", "\x1b[27;5;97~", {K(0x1E, 0x01, C)}},
        {"Alt+a CSI u", "\x1b[97;3u", {K(0x1E, 0x00, A)}},
        {"Ctrl+Enter CSI u", "\x1b[13;5u", {K(0x1C, 0x0A, C)}},
        {"Ctrl+Tab CSI u", "\x1b[9;5u", {K(0x94, 0x00, C)}},
        {"modifyOtherKeys Alt keys",
         "\x1b[27;3;120~\x1b[27;3;49~\x1b[27;3;127~\x1b[27;4;65~\x1b[27;3;27~\x1b[27;3;13~\x1b[27;5;9~\x1b[27;3;9~",
         {K(0x2D, 0, A), K(0x78, 0, A), K(0x0E, 0xF0, A), K(0x1E, 0, A | S), K(0x01, 0xF0, A), K(0x1C, 0xF0, A),
          K(0x94, 0, C), K(0xA5, 0, A)}},

        // The kitty keyboard protocol (before the terminal has answered the
        // query: no shift events, only the keys).
        {"kitty: Alt+x, Alt+Shift+a, Alt+1", "\x1b[120;3u\x1b[97:65;4u\x1b[49;3u", {K(0x2D, 0, A), K(0x1E, 0, A | S), K(0x78, 0, A)}},
        {"kitty: Alt+Esc, Alt+Enter, Alt+Backspace, Alt+Tab", "\x1b[27;3u\x1b[13;3u\x1b[127;3u\x1b[9;3u",
         {K(0x01, 0xF0, A), K(0x1C, 0xF0, A), K(0x0E, 0xF0, A), K(0xA5, 0, A)}},
        {"kitty: keys with their text", "\x1b[97;;97u\x1b[97:65;2;65u\x1b[228;;228u\x1b[32;;32u",
         {K(0x1E, 'a'), K(0x1E, 'A', S), K(0, 0x84), K(0x39, ' ')}},
        {"kitty: shifted key without text", "\x1b[49:33;2u\x1b[98;2u", {K(0x02, '!', S), K(0x30, 'B', S)}},
        {"kitty: Alt by the US key where the layout differs", "\x1b[122::121;3u", {K(0x15, 0, A)}},
        {"kitty: release and repeat", "\x1b[97;1:1u\x1b[97;1:2u\x1b[97;1:3u\x1b[1;1:3A\x1b[3;1:3~", {K(0x1E, 'a'), K(0x1E, 'a')}},
        {"kitty: Esc Enter Tab Backspace", "\x1b[27u\x1b[13u\x1b[9u\x1b[127u\x1b[9;2u",
         {K(0x01, 0x1B), K(0x1C, 0x0D), K(0x0F, 0x09), K(0x0E, 0x08), K(0x0F, 0x00, S)}},
        {"kitty: F3, modified cursor keys with event types", "\x1b[13~\x1b[1;5:1D\x1b[1;3:2P", {K(0x3D, 0), K(0x73, 0, C), K(0x68, 0, A)}},
        {"kitty: keypad operators and Enter", "\x1b[57413u\x1b[57412u\x1b[57411u\x1b[57410u\x1b[57414u",
         {K(0x4E, '+'), K(0x4A, '-'), K(0x37, '*'), K(0xE0, '/'), K(0xE0, 0x0D)}},
        {"kitty: keypad with Ctrl and Alt", "\x1b[57413;5u\x1b[57414;5u\x1b[57411;3u\x1b[57410;3u",
         {K(0x90, 0, C), K(0xE0, 0x0A, C), K(0x37, 0xF0, A), K(0xA4, 0, A)}},
        {"kitty: keypad digits, Num Lock on and off", "\x1b[57407;129;56u\x1b[57419u\x1b[57401;5u",
         {K(0x48, '8'), K(0x48, 0), K(0x91, 0, C)}},
        {"kitty: functional keys without a PC code", "\x1b[57376u\x1b[57363ux", {K(0x2D, 'x')}},
        {"kitty: modifier keys give no key", "\x1b[57441;2u\x1b[57441;1:3u", {}},

        // xterm's application keypad.
        {"application keypad", "\x1bOk\x1bOm\x1bOj\x1bOo\x1bOM\x1bOp\x1bOn",
         {K(0x4E, '+'), K(0x4A, '-'), K(0x37, '*'), K(0xE0, '/'), K(0xE0, 0x0D), K(0x52, '0'), K(0x53, '.')}},
        {"application keypad with Ctrl", "\x1bO5k\x1bO5M", {K(0x90, 0, C), K(0xE0, 0x0A, C)}},

        // Bracketed paste: the text as typed keys, whatever it holds.
        {"paste", "\x1b[200~a\x1b[Ab\r\nc\n\xc3\xa4\x1b\x1bOP\x03\t\x1b[201~\x1b[A",
         {K(0x1E, 'a'), K(0x30, 'b'), K(0x1C, 0x0D), K(0x2E, 'c'), K(0x1C, 0x0D), K(0, 0x84), K(0x0F, 0x09), K(0x48, 0)}},
        {"paste of a lone Esc and a cut sequence", "\x1b[200~\x1bx\x1b[1;2y\x1b[20z\x1b[201~q", {K(0x10, 'q')}},

        // UTF-8 as code page 437.
        {"German letters", "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f",
         {K(0, 0x84), K(0, 0x94), K(0, 0x81), K(0, 0x8E), K(0, 0x99), K(0, 0x9A), K(0, 0xE1)}},
        {"other code page 437 letters", "\xc3\xa9\xc3\xb1\xc2\xa3", {K(0, 0x82), K(0, 0xA4), K(0, 0x9C)}},
        {"glyphs of the line and control range", "\xe2\x95\x94\xe2\x98\xba\xe2\x96\x93", {K(0, 0xC9), K(0, 0x01), K(0, 0xB2)}},
        {"a character code page 437 lacks is dropped", "\xe2\x82\xac" "a", {K(0x1E, 'a')}},
        {"four-byte character is dropped", "\xf0\x9f\x98\x80" "b", {K(0x30, 'b')}},

        // Mouse, SGR encoding.
        {"SGR left press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", {M(9, 4, 1), M(9, 4, 0)}},
        {"SGR right and middle", "\x1b[<2;1;1M\x1b[<1;3;4M", {M(0, 0, 2), M(2, 3, 6)}},
        {"SGR motion without button", "\x1b[<35;30;12M", {M(29, 11, 0)}},
        {"SGR drag", "\x1b[<0;5;5M\x1b[<32;6;5M\x1b[<0;6;5m", {M(4, 4, 1), M(5, 4, 1), M(5, 4, 0)}},
        {"SGR two buttons, one released", "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<0;1;1m", {M(0, 0, 1), M(0, 0, 3), M(0, 0, 2)}},
        {"SGR motion with no button clears a lost release", "\x1b[<0;1;1M\x1b[<35;2;1M", {M(0, 0, 1), M(1, 0, 0)}},
        {"SGR motion naming the left button, none pressed (rxvt)", "\x1b[<32;5;5M\x1b[<32;6;5M",
         {M(4, 4, 0), M(5, 4, 0)}},
        {"SGR buttons from press and release only", "\x1b[<2;1;1M\x1b[<32;2;1M\x1b[<2;2;1m\x1b[<32;3;1M",
         {M(0, 0, 2), M(1, 0, 2), M(1, 0, 0), M(2, 0, 0)}},
        {"answers to queries give no key", "\x1b[?1036;2$y\x1b[>4;0m\x1b[?64;1;9c\x1b[?2004;1$yx", {K(0x2D, 'x')}},
        {"SGR with modifier bits", "\x1b[<16;7;8M", {M(6, 7, 1)}},
        {"SGR wheel is ignored", "\x1b[<64;5;5M\x1b[<65;5;5Mq", {K(0x10, 'q')}},
        {"SGR beyond 223 columns", "\x1b[<0;300;2M", {M(299, 1, 1)}},
        {"SGR column 0 clamps", "\x1b[<35;0;0M", {M(0, 0, 0)}},

        // Mouse, X10 and urxvt encodings.
        {"X10 press and release", x10(0, 10, 5) + x10(3, 10, 5), {M(9, 4, 1), M(9, 4, 0)}},
        {"X10 right button", x10(2, 80, 25), {M(79, 24, 2)}},
        {"X10 motion", x10(35, 3, 3), {M(2, 2, 0)}},
        {"X10 drag", x10(0, 3, 3) + x10(32, 4, 3), {M(2, 2, 1), M(3, 2, 1)}},
        {"urxvt report", "\x1b[32;10;5M\x1b[35;10;5M", {M(9, 4, 1), M(9, 4, 0)}},

        // Malformed input: dropped, and what follows still arrives.
        {"SGR report with two fields", "\x1b[<0;10Mhi", {K(0x23, 'h'), K(0x17, 'i')}},
        {"unknown tilde key", "\x1b[99~x", {K(0x2D, 'x')}},
        {"unknown final byte", "\x1b[1;2Xx", {K(0x2D, 'x')}},
        {"private sequence", "\x1b[?1;2cx", {K(0x2D, 'x')}},
        {"too many parameters", "\x1b[1;2;3;4;5;6;7;8;9Ax", {K(0x2D, 'x')}},
        {"overlong sequence", "\x1b[" + std::string(60, '1') + "~y", {K(0x15, 'y')}},
        {"huge number", "\x1b[99999999999999999999~y", {K(0x15, 'y')}},
        {"sequence cut by a control character", "\x1b[1\ry", {K(0x1C, 0x0D), K(0x15, 'y')}},
        {"sequence cut by Esc", "\x1b[1;\x1b[A", {K(0x48, 0)}},
        {"sequence cut by UTF-8", "\x1b[1\xc3\xa4", {K(0, 0x84)}},
        {"SS3 cut by a control character", "\x1bO\r", {K(0x1C, 0x0D)}},
        {"unknown SS3", "\x1bOzy", {K(0x15, 'y')}},
        {"Linux F key with a bad letter", "\x1b[[Zy", {K(0x15, 'y')}},
        {"X10 report cut by a control character", "\x1b[M \r", {K(0x1C, 0x0D)}},
        {"X10 report with a NUL", "\x1b[M *\0z"s, {K(0x2C, 'z')}},
        {"stray continuation and bad lead bytes", "\x80\xbf\xff\xfe\xc0\xc1" "a", {K(0x1E, 'a')}},
        {"truncated UTF-8", "\xc3" "a\xe2\x95" "b", {K(0x1E, 'a'), K(0x30, 'b')}},
        {"overlong UTF-8", "\xe0\x80\x80" "b\xc1\xbf" "c", {K(0x30, 'b'), K(0x2E, 'c')}},
        {"UTF-8 surrogate", "\xed\xa0\x80" "c", {K(0x2E, 'c')}},
        {"modifyOtherKeys without a character", "\x1b[27;5~d", {K(0x20, 'd')}},
    };
    return table;
}

TEST(TerminalInput, DecodesEachCase) {
    for (const Case& c : cases()) {
        std::vector<InputEvent> got = decode(c.bytes);
        EXPECT_EQ(describe(got), describe(c.want)) << c.name;
    }
}

// However the terminal's bytes are cut into reads, the same events come out.
TEST(TerminalInput, SplitAcrossReadsGivesTheSameEvents) {
    for (const Case& c : cases()) {
        const std::string want = describe(c.want);
        for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
            TerminalInputDecoder d;
            std::vector<InputEvent> got;
            d.feed(std::string_view(c.bytes).substr(0, cut), 0, got);
            d.feed(std::string_view(c.bytes).substr(cut), 1, got);
            ASSERT_EQ(describe(got), want) << c.name << ", cut after " << cut << " bytes";
        }
        TerminalInputDecoder d;
        std::vector<InputEvent> got;
        for (size_t i = 0; i < c.bytes.size(); ++i) d.feed(std::string_view(c.bytes).substr(i, 1), int64_t(i), got);
        EXPECT_EQ(describe(got), want) << c.name << ", a byte per read";
    }
}

TEST(TerminalInput, LoneEscArrivesAfterItsWait) {
    TerminalInputDecoder d;
    std::vector<InputEvent> out;
    d.feed("\x1b", 1000, out);
    EXPECT_TRUE(out.empty());
    ASSERT_EQ(d.deadline_ms(), 1000 + TerminalInputDecoder::esc_wait_ms);
    static_assert(TerminalInputDecoder::esc_wait_ms < 50, "a lone Esc must arrive within 50 ms");
    d.expire(d.deadline_ms() - 1, out);
    EXPECT_TRUE(out.empty());
    d.expire(d.deadline_ms(), out);
    EXPECT_EQ(describe(out), describe({K(0x01, 0x1B)}));
    EXPECT_EQ(d.deadline_ms(), -1);
    // Nothing is held back: expire has nothing to do.
    d.expire(5000, out);
    EXPECT_EQ(out.size(), 1u);
}

TEST(TerminalInput, SequenceWithinTheWaitIsNoEsc) {
    TerminalInputDecoder d;
    std::vector<InputEvent> out;
    d.feed("\x1b", 0, out);
    d.expire(10, out);
    d.feed("[A", 10, out);
    EXPECT_EQ(describe(out), describe({K(0x48, 0)}));
}

// Esc typed twice: two keys when the second came after the first one's
// wait, Alt+Esc when both came within it (the Meta form), however the
// bytes are cut into reads and whether or not expire ran in between.
TEST(TerminalInput, EscTwiceFollowsTheWait) {
    const int64_t wait = TerminalInputDecoder::esc_wait_ms;
    struct Timing {
        const char* name;
        int64_t second_at;
        bool expire_between;
        std::vector<InputEvent> want;
    } table[] = {
        {"typed twice, expire between", wait + 40, true, {K(0x01, 0x1B), K(0x01, 0x1B)}},
        {"typed twice, no expire between", wait + 40, false, {K(0x01, 0x1B), K(0x01, 0x1B)}},
        {"Alt+Esc in two reads", 3, true, {K(0x01, 0xF0, A)}},
    };
    for (const Timing& t : table) {
        TerminalInputDecoder d;
        std::vector<InputEvent> out;
        d.feed("\x1b", 0, out);
        if (t.expire_between) d.expire(t.second_at - 1, out);
        d.feed("\x1b", t.second_at, out);
        d.expire(d.deadline_ms(), out);
        EXPECT_EQ(describe(out), describe(t.want)) << t.name;
        EXPECT_EQ(d.deadline_ms(), -1) << t.name;
    }
    // The prefix Esc and a sequence in two reads within the wait: Alt+F3.
    TerminalInputDecoder d;
    std::vector<InputEvent> out;
    d.feed("\x1b", 0, out);
    d.feed("\x1b[13~", 5, out);
    EXPECT_EQ(describe(out), describe({K(0x6A, 0, A)}));
}

// The answers to the host's queries come out in order, apart from the keys.
TEST(TerminalInput, AnswersToQueriesAreTakenInOrder) {
    TerminalInputDecoder d;
    std::vector<InputEvent> out;
    d.feed("\x1b[?1036;1$ya\x1b[>4;2m\x1b[?67;4$y\x1b[?65;1;9c\x1b[?2004;2$", 0, out);
    d.feed("y", 1, out);
    EXPECT_EQ(describe(out), describe({K(0x1E, 'a')}));
    std::vector<TerminalAnswer> got = d.take_answers();
    ASSERT_EQ(got.size(), 5u);
    using Kind = TerminalAnswer::Kind;
    EXPECT_TRUE(got[0].kind == Kind::dec_mode && got[0].mode == 1036 && got[0].value == 1);
    EXPECT_TRUE(got[1].kind == Kind::modify_other_keys && got[1].value == 2);
    EXPECT_TRUE(got[2].kind == Kind::dec_mode && got[2].mode == 67 && got[2].value == 4);
    EXPECT_TRUE(got[3].kind == Kind::device_attributes && got[3].value == 65);
    EXPECT_TRUE(got[4].kind == Kind::dec_mode && got[4].mode == 2004 && got[4].value == 2);
    EXPECT_TRUE(d.take_answers().empty());
}

// BS is Ctrl+Backspace only where the host was told Backspace sends DEL and
// Ctrl+H comes in a form of its own; elsewhere it stays Backspace.
TEST(TerminalInput, BsIsCtrlBackspaceWhereBackspaceIsDel) {
    TerminalInputDecoder d;
    std::vector<InputEvent> out;
    d.feed("\x08\x7f", 0, out);
    d.set_bs_is_ctrl_backspace(true);
    d.feed("\x08\x7f\x1b[27;5;104~", 1, out);
    EXPECT_EQ(describe(out), describe({K(0x0E, 0x08), K(0x0E, 0x08), K(0x0E, 0x7F, C), K(0x0E, 0x08),
                                       K(0x23, 0x08, C)}));
}

TEST(TerminalInput, UnfinishedSequencesSettleAfterTheirWait) {
    struct Settle {
        const char* bytes;
        std::vector<InputEvent> want;
    } table[] = {
        {"\x1b[", {K(0x1A, 0xF0, A)}},    // Alt+[
        {"\x1bO", {K(0x18, 0, A | S)}},   // Alt+O
        {"\x1b\x1b", {K(0x01, 0xF0, A)}},   // Alt+Esc
        {"\x1b[1;", {}},                  // dropped
        {"\x1b[<0;1;", {}},
        {"\x1b[M ", {}},
        {"\xc3", {}},
    };
    for (const Settle& s : table) {
        TerminalInputDecoder d;
        std::vector<InputEvent> out;
        d.feed(s.bytes, 0, out);
        ASSERT_GE(d.deadline_ms(), 0) << s.bytes;
        d.expire(d.deadline_ms(), out);
        EXPECT_EQ(describe(out), describe(s.want)) << s.bytes;
        d.feed("k", 500, out);  // the decoder is back at rest
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(describe({out.back()}), describe({K(0x25, 'k')})) << s.bytes;
    }
}

TEST(TerminalInput, CtrlBackslashThreeTimesAsksToLeave) {
    struct Run {
        std::string bytes;
        bool leave;
    } table[] = {
        {"\x1c\x1c", false},
        {"\x1c\x1c\x1c", true},
        {"\x1c\x1c" "a\x1c", false},
        {"\x1c\x1b[<35;4;4M\x1c\x1b[<35;5;4M\x1c", true},  // mouse moves do not interrupt the run
        {"\x1c\x1c\x1c" "a", true},                       // stays set
    };
    for (const Run& r : table) {
        TerminalInputDecoder d;
        std::vector<InputEvent> out;
        d.feed(r.bytes, 0, out);
        EXPECT_EQ(d.escape_requested(), r.leave) << describe(out);
    }
}

InputEvent Shift(uint8_t b17, uint8_t b18 = 0, uint8_t b96 = 0) {
    InputEvent e;
    e.kind = InputEvent::Kind::shift;
    e.shift = b17;
    e.shift2 = b18;
    e.shift3 = b96;
    return e;
}

// Once the terminal has answered the kitty protocol query, its press and
// release reports of the modifier and lock keys become shift events (bytes
// 17h, 18h and 96h), and the keys carry the modifiers held.
TEST(TerminalInput, KittyReportsFollowTheModifierKeys) {
    TerminalInputDecoder d;
    std::vector<InputEvent> out;
    d.feed("\x1b[?0u\x1b[?62;22c", 0, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.take_kitty_answer());
    EXPECT_FALSE(d.take_kitty_answer()) << "the answer is taken once";

    struct Step {
        const char* what;
        std::string bytes;
        std::vector<InputEvent> want;
    } steps[] = {
        {"left Shift down", "\x1b[57441;2u", {Shift(0x02)}},
        {"a with Shift", "\x1b[97:65;2;65u", {K(0x1E, 'A', S)}},
        {"repeat of left Shift changes nothing", "\x1b[57441;2:2u", {}},
        {"right Shift down too", "\x1b[57447;2u", {Shift(0x03)}},
        {"both up", "\x1b[57441;2:3u\x1b[57447;1:3u", {Shift(0x01), Shift(0x00)}},
        {"right Ctrl", "\x1b[57448;5u", {Shift(0x04, 0x00, 0x04)}},
        {"left Alt with it", "\x1b[57443;7u", {Shift(0x0C, 0x02, 0x04)}},
        {"Ctrl+Alt+Left", "\x1b[1;7D", {K(0x9B, 0, C | A)}},
        {"both up", "\x1b[57448;3:3u\x1b[57443;1:3u", {Shift(0x08, 0x02), Shift(0x00)}},
        {"Caps Lock pressed and let go", "\x1b[57358;65u\x1b[57358;65:3u", {Shift(0x40, 0x40), Shift(0x40)}},
        {"Caps Lock again: its press turns it off whatever its report says", "\x1b[57358;65u\x1b[57358;65:3u",
         {Shift(0x00, 0x40), Shift(0x00)}},
        {"a key's report shows the lock as it is", "\x1b[57358;1u\x1b[57358;65:3u\x1b[97;65;65u",
         {Shift(0x40, 0x40), Shift(0x40), K(0x1E, 'A')}},
        {"and puts a lock right", "\x1b[98;;98u", {Shift(0x00), K(0x30, 'b')}},
        {"Num Lock as a key reports it", "\x1b[98;193;66u", {Shift(0x60), K(0x30, 'B')}},
        {"a release lost elsewhere: the next key's modifiers put it right", "\x1b[57442;133u\x1b[120;129;120u",
         {Shift(0x24, 0x01), Shift(0x20), K(0x2D, 'x')}},
        {"Alt with keypad 1 3 0 types character 130", "\x1b[57443;131u\x1b[57400;131u\x1b[57402;131u\x1b[57399;131u\x1b[57399;131:3u\x1b[57443;129:3u",
         {Shift(0x28, 0x02), K(0x00, 0x82), Shift(0x20)}},
    };
    for (const Step& s : steps) {
        out.clear();
        d.feed(s.bytes, 0, out);
        EXPECT_EQ(describe(out), describe(s.want)) << s.what;
    }
}

// The host waits for the keys held to be let go before it gives the
// terminal back; the decoder knows from the press and release reports.
TEST(TerminalInput, KittyReportsTellWhetherKeysAreHeld) {
    TerminalInputDecoder d;
    std::vector<InputEvent> out;
    d.feed("\x1b[?31u", 0, out);
    struct Step {
        const char* bytes;
        bool held;
    } steps[] = {
        {"\x1b[57442;5u", true},          // Ctrl down
        {"\x1b[113;5u", true},            // q down
        {"\x1b[57442;1:3u", true},        // Ctrl up, q still down
        {"\x1b[113;1:3u", false},         // q up
        {"\x1b[1;5A", true},              // Ctrl+Up as a cursor key, the modifier already up
        {"\x1b[1;1:3A", false},
    };
    for (const Step& s : steps) {
        d.feed(s.bytes, 0, out);
        EXPECT_EQ(d.keys_held(), s.held) << s.bytes + 1;
    }
}

}  // namespace

// The device attributes name sixel graphics by 4 after the first one, also
// in a VT340's answer of ten attributes.
TEST(TerminalInput, DeviceAttributesTellSixels) {
    struct { const char* answer; int value; bool sixel; } cases[] = {
        {"\x1b[?63;1;2;4;6;9;15;16;22;28c", 63, true},  // xterm -ti vt340
        {"\x1b[?62;4c", 62, true},
        {"\x1b[?65;1;9c", 65, false},
        {"\x1b[?4c", 4, false},  // the first is the terminal's class, not an attribute
        {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;44c", 64, false}};
    for (const auto& c : cases) {
        TerminalInputDecoder d;
        std::vector<InputEvent> out;
        d.feed(c.answer, 0, out);
        EXPECT_TRUE(out.empty()) << c.answer + 1;
        std::vector<TerminalAnswer> got = d.take_answers();
        ASSERT_EQ(got.size(), 1u) << c.answer + 1;
        EXPECT_TRUE(got[0].kind == TerminalAnswer::Kind::device_attributes);
        EXPECT_EQ(got[0].value, c.value) << c.answer + 1;
        EXPECT_EQ(got[0].sixel, c.sixel) << c.answer + 1;
    }
}

// kitty's answer to the graphics query is an APC string: taken while the
// host waits for it (until the device attributes come), never keys; after
// that ESC _ is Alt with _ again.
TEST(TerminalInput, KittyGraphicsAnswerIsNoKey) {
    TerminalInputDecoder d;
    std::vector<InputEvent> out;
    d.expect_graphics_answer();
    d.feed("\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", 0, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.kitty_graphics());
    ASSERT_EQ(d.take_answers().size(), 1u);
    d.feed("\x1b_", 1, out);
    EXPECT_EQ(out.size(), 1u) << "Alt+_ once the answers are in";

    TerminalInputDecoder other;
    std::vector<InputEvent> none;
    other.expect_graphics_answer();
    other.feed("\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?65;1c", 0, none);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(other.kitty_graphics());
}
