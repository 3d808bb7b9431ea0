#include "terminal_input.h"

#include <algorithm>
#include <array>

#include "cp437.h"

namespace {

// BIOS shift-state bits that come with a key (byte 17h layout).
constexpr uint8_t shift_bit = 0x02;  // left Shift
constexpr uint8_t ctrl_bit = 0x04;
constexpr uint8_t alt_bit = 0x08;
// The character an enhanced-only key is stored with when its scan code is
// one the older functions know (the keyboard BIOS turns it into 00h).
constexpr uint8_t enhanced_mark = 0xF0;

struct Mods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    uint8_t bits() const { return (shift ? shift_bit : 0) | (ctrl ? ctrl_bit : 0) | (alt ? alt_bit : 0); }
};

// The modifier parameter of xterm sequences: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
Mods mods_from_param(int param) {
    Mods m;
    if (param < 2) return m;
    int bits = param - 1;
    m.shift = bits & 1;
    m.alt = (bits & 2) || (bits & 8);
    m.ctrl = bits & 4;
    return m;
}

InputEvent make_key(uint8_t scan, uint8_t ch, uint8_t shift) {
    InputEvent e;
    e.kind = InputEvent::Kind::key;
    e.scan = scan;
    e.ch = ch;
    e.shift = shift;
    return e;
}

// Scan code of each printable ASCII character on a US keyboard, and whether
// Shift is needed for it.
struct AsciiKey {
    uint8_t scan;
    bool shifted;
};

constexpr std::array<AsciiKey, 95> ascii_keys = [] {
    std::array<AsciiKey, 95> t{};
    auto set = [&](char c, uint8_t scan, bool shifted) { t[uint8_t(c) - 0x20] = {scan, shifted}; };
    const char* letters = "abcdefghijklmnopqrstuvwxyz";
    const uint8_t letter_scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (int i = 0; i < 26; ++i) {
        set(letters[i], letter_scans[i], false);
        set(char(letters[i] - 'a' + 'A'), letter_scans[i], true);
    }
    const char* digits_row = "1234567890-=";
    const char* shifted_row = "!@#$%^&*()_+";
    for (int i = 0; i < 12; ++i) {
        set(digits_row[i], uint8_t(0x02 + i), false);
        set(shifted_row[i], uint8_t(0x02 + i), true);
    }
    set(' ', 0x39, false);
    set('[', 0x1A, false); set('{', 0x1A, true);
    set(']', 0x1B, false); set('}', 0x1B, true);
    set(';', 0x27, false); set(':', 0x27, true);
    set('\'', 0x28, false); set('"', 0x28, true);
    set('`', 0x29, false); set('~', 0x29, true);
    set('\\', 0x2B, false); set('|', 0x2B, true);
    set(',', 0x33, false); set('<', 0x33, true);
    set('.', 0x34, false); set('>', 0x34, true);
    set('/', 0x35, false); set('?', 0x35, true);
    return t;
}();

const AsciiKey& ascii_key(uint8_t c) { return ascii_keys[c - 0x20]; }

// Keys without a character: their scan codes plain and with Shift, Ctrl, Alt.
enum class Named : uint8_t { up, down, left, right, home, end, pgup, pgdn, ins, del, centre, f1 };

struct NamedCodes {
    uint8_t plain, shift, ctrl, alt;
};

constexpr NamedCodes named_codes[] = {
    {0x48, 0x48, 0x8D, 0x98},  // up
    {0x50, 0x50, 0x91, 0xA0},  // down
    {0x4B, 0x4B, 0x73, 0x9B},  // left
    {0x4D, 0x4D, 0x74, 0x9D},  // right
    {0x47, 0x47, 0x77, 0x97},  // home
    {0x4F, 0x4F, 0x75, 0x9F},  // end
    {0x49, 0x49, 0x84, 0x99},  // page up
    {0x51, 0x51, 0x76, 0xA1},  // page down
    {0x52, 0x52, 0x92, 0xA2},  // insert
    {0x53, 0x53, 0x93, 0xA3},  // delete
    {0x4C, 0x4C, 0x8F, 0x4C},  // keypad 5 (no Alt code)
};

// Function keys 1-12, plain / Shift / Ctrl / Alt.
NamedCodes function_key_codes(int n) {
    if (n <= 10) {
        uint8_t i = uint8_t(n - 1);
        return {uint8_t(0x3B + i), uint8_t(0x54 + i), uint8_t(0x5E + i), uint8_t(0x68 + i)};
    }
    if (n == 11) return {0x85, 0x87, 0x89, 0x8B};
    return {0x86, 0x88, 0x8A, 0x8C};
}

InputEvent named_key(const NamedCodes& c, Mods m) {
    uint8_t scan = m.alt ? c.alt : m.ctrl ? c.ctrl : m.shift ? c.shift : c.plain;
    return make_key(scan, 0, m.bits());
}

InputEvent named_key(Named k, Mods m) { return named_key(named_codes[int(k)], m); }

InputEvent function_key(int n, Mods m) { return named_key(function_key_codes(n), m); }

// Enter, Tab, Esc and Backspace: keys with a character whose codes change
// with the modifiers.
bool special_char_key(char32_t c, Mods m, InputEvent& out) {
    uint8_t bits = m.bits();
    switch (c) {
    case 0x0D:
        out = m.alt    ? make_key(0x1C, enhanced_mark, bits)
              : m.ctrl ? make_key(0x1C, 0x0A, bits)
                       : make_key(0x1C, 0x0D, bits);
        return true;
    case 0x09:
        out = m.alt    ? make_key(0xA5, 0x00, bits)
              : m.ctrl ? make_key(0x94, 0x00, bits)
              : m.shift ? make_key(0x0F, 0x00, bits)
                        : make_key(0x0F, 0x09, bits);
        return true;
    case 0x1B:
        out = m.alt ? make_key(0x01, enhanced_mark, bits) : make_key(0x01, 0x1B, bits);
        return true;
    case 0x08:
    case 0x7F:
        out = m.alt    ? make_key(0x0E, enhanced_mark, bits)
              : m.ctrl ? make_key(0x0E, 0x7F, bits)
                       : make_key(0x0E, 0x08, bits);
        return true;
    default:
        return false;
    }
}

// A control character typed on its own (Ctrl held with a letter or symbol).
InputEvent control_char_key(uint8_t b) {
    switch (b) {
    case 0x00: return make_key(0x03, 0x00, ctrl_bit);  // Ctrl+2 / Ctrl+Space
    case 0x1C: return make_key(0x2B, 0x1C, ctrl_bit);  // Ctrl+\ .
    case 0x1D: return make_key(0x1B, 0x1D, ctrl_bit);  // Ctrl+]
    case 0x1E: return make_key(0x07, 0x1E, ctrl_bit);  // Ctrl+6
    case 0x1F: return make_key(0x0C, 0x1F, ctrl_bit);  // Ctrl+-
    default: return make_key(ascii_key(uint8_t(b + 0x60)).scan, b, ctrl_bit);  // Ctrl+letter
    }
}

// A character with modifiers (from Esc-prefixed input or the xterm and
// "CSI u" encodings of modified characters). Returns false when the
// character has no key (a code point outside code page 437).
bool char_key(char32_t c, Mods m, InputEvent& out) {
    if (special_char_key(c, m, out)) return true;
    if (c < 0x20) {
        out = control_char_key(uint8_t(c));
        out.shift |= m.bits();
        return true;
    }
    if (c < 0x7F) {
        const AsciiKey& k = ascii_key(uint8_t(c));
        uint8_t bits = uint8_t(m.bits() | (k.shifted ? shift_bit : 0));
        if (m.alt) {
            // Alt with the digit row reports 78h-83h, with letters their own
            // scan code; with the punctuation keys, which the older keyboards
            // had no code for, the scan code and the enhanced mark.
            uint8_t scan = (k.scan >= 0x02 && k.scan <= 0x0D) ? uint8_t(k.scan + 0x76) : k.scan;
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            uint8_t ch = c == ' ' ? 0x20 : (letter || scan != k.scan) ? 0x00 : enhanced_mark;
            out = make_key(scan, ch, bits);
            return true;
        }
        if (m.ctrl) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                out = make_key(k.scan, uint8_t(c & 0x1F), bits);
                return true;
            }
            switch (c) {
            case '2': case '@': out = make_key(0x03, 0x00, bits); return true;
            case '6': case '^': out = make_key(0x07, 0x1E, bits); return true;
            case '-': case '_': out = make_key(0x0C, 0x1F, bits); return true;
            case '[': out = make_key(0x1A, 0x1B, bits); return true;
            case '\\': out = make_key(0x2B, 0x1C, bits); return true;
            case ']': out = make_key(0x1B, 0x1D, bits); return true;
            default: break;
            }
        }
        out = make_key(k.scan, uint8_t(c), bits);
        return true;
    }
    // Beyond ASCII: the code page 437 byte, scan code 0 as Alt+keypad entry gives it.
    // The glyphs of the control range (☺ 01h ...) arrive as their byte too.
    std::optional<uint8_t> b = unicode_to_cp437(c);
    if (!b) return false;
    out = make_key(0x00, *b, m.bits());
    return true;
}

// The numeric parameters of a control sequence: up to 8 fields separated by
// ';' (sub-parameters after ':' are ignored), an empty field reads as 0.
struct Params {
    static constexpr int max_parts = 8;
    int v[8] = {};
    int part_v[8][max_parts] = {};  // field i: its value, then the sub-parameters after ':'
    int parts[8] = {};              // how many values field i has
    int n = 0;
    bool ok = true;

    int get(int i, int fallback) const { return i < n ? v[i] : fallback; }
    // Value j of field i (0: the field itself), 0 when not given.
    int part(int i, int j) const { return i < n && j < parts[i] ? part_v[i][j] : 0; }
};

Params parse_params(std::string_view s) {
    Params p;
    if (s.empty()) return p;
    p.n = 1;
    p.parts[0] = 1;
    int sub = 0;  // index of the value being read within its field; past the end: skipped
    for (char c : s) {
        if (c == ';') {
            if (p.n == 8) {
                p.ok = false;
                return p;
            }
            p.parts[p.n] = 1;
            ++p.n;
            sub = 0;
        } else if (c == ':') {
            ++sub;
            if (sub < Params::max_parts) p.parts[p.n - 1] = sub + 1;
        } else if (c >= '0' && c <= '9') {
            if (sub < Params::max_parts) {
                int& v = p.part_v[p.n - 1][sub];
                v = std::min(v * 10 + (c - '0'), 9999999);
                if (sub == 0) p.v[p.n - 1] = std::min(v, 99999);
            }
        } else {
            p.ok = false;
            return p;
        }
    }
    return p;
}

bool all_digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The keys of "CSI n ~" (VT220 editing and function keys).
bool tilde_key(int n, Mods m, InputEvent& out) {
    switch (n) {
    case 1: case 7: out = named_key(Named::home, m); return true;
    case 2: out = named_key(Named::ins, m); return true;
    case 3: out = named_key(Named::del, m); return true;
    case 4: case 8: out = named_key(Named::end, m); return true;
    case 5: out = named_key(Named::pgup, m); return true;
    case 6: out = named_key(Named::pgdn, m); return true;
    case 11: case 12: case 13: case 14: case 15: out = function_key(n - 10, m); return true;
    case 17: case 18: case 19: case 20: case 21: out = function_key(n - 11, m); return true;
    case 23: case 24: out = function_key(n - 12, m); return true;
    // rxvt: Shift+F3 to Shift+F10 (its Shift+F1 and F2 are F11 and F12).
    case 25: case 26: m.shift = true; out = function_key(n - 22, m); return true;
    case 28: case 29: m.shift = true; out = function_key(n - 23, m); return true;
    case 31: case 32: case 33: case 34: m.shift = true; out = function_key(n - 24, m); return true;
    default: return false;
    }
}

// Keys named by the final byte of "CSI 1;m X" and "SS3 X".
bool letter_key(uint8_t final_byte, Mods m, InputEvent& out) {
    switch (final_byte) {
    case 'A': out = named_key(Named::up, m); return true;
    case 'B': out = named_key(Named::down, m); return true;
    case 'C': out = named_key(Named::right, m); return true;
    case 'D': out = named_key(Named::left, m); return true;
    case 'H': out = named_key(Named::home, m); return true;
    case 'F': out = named_key(Named::end, m); return true;
    case 'E': out = named_key(Named::centre, m); return true;
    case 'P': out = function_key(1, m); return true;
    case 'Q': out = function_key(2, m); return true;
    case 'R': out = function_key(3, m); return true;
    case 'S': out = function_key(4, m); return true;
    default: return false;
    }
}

// The keypad, numbered as the kitty protocol has it from KP_0 (57399) on:
// 0-9 the digits, 10 decimal point, 11 /, 12 *, 13 -, 14 +, 15 Enter,
// 16 =, 17 separator, 18-28 the keys named after their cursor function.
constexpr int kitty_keypad_first = 57399;
constexpr int kitty_keypad_last = 57427;
constexpr int keypad_decimal = 10;

// The digit keys (and the decimal point) as cursor keys, with Num Lock off.
constexpr Named keypad_cursor[11] = {Named::ins,  Named::end,   Named::down, Named::pgdn,
                                     Named::left, Named::centre, Named::right, Named::home,
                                     Named::up,   Named::pgup,  Named::del};
// kitty's keys 18-28 (left, right, up, down, page up, page down, home, end,
// insert, delete, begin) as the digit keys they share a cap with.
constexpr int keypad_digit_of[11] = {4, 6, 8, 2, 9, 3, 7, 1, 0, keypad_decimal, 5};

// The digit (or decimal point) key a keypad key is, or -1 for the others.
int keypad_digit(int index) {
    if (index <= keypad_decimal) return index;
    if (index >= 18 && index <= 28) return keypad_digit_of[index - 18];
    return -1;
}

// A keypad key with the modifiers. digits: the key gives its digit (Num
// Lock on; Shift turns that round). The operators and keypad Enter have
// codes of their own: keypad / and Enter are stored with scan code E0h.
bool keypad_key(int index, Mods m, bool digits, InputEvent& out) {
    uint8_t bits = m.bits();
    if (int d = keypad_digit(index); d >= 0) {
        if (index > keypad_decimal) digits = false;  // named after its cursor function: Num Lock is off
        if (m.shift) digits = !digits;
        if (digits && !m.ctrl && !m.alt) {
            uint8_t ch = d == keypad_decimal ? '.' : uint8_t('0' + d);
            out = make_key(named_codes[int(keypad_cursor[d])].plain, ch, bits);
        } else {
            Mods cursor = m;
            cursor.shift = false;  // Shift only chose the cursor function
            out = named_key(keypad_cursor[d], cursor);
            out.shift = bits;
        }
        return true;
    }
    struct Operator {
        uint16_t plain, ctrl, alt;  // scan << 8 | character
    };
    static constexpr Operator operators[] = {
        {0xE02F, 0x9500, 0xA400},                    // /
        {0x372A, 0x9600, uint16_t(0x3700 | enhanced_mark)},  // *
        {0x4A2D, 0x8E00, uint16_t(0x4A00 | enhanced_mark)},  // -
        {0x4E2B, 0x9000, uint16_t(0x4E00 | enhanced_mark)},  // +
        {0xE00D, 0xE00A, 0xA600},                    // Enter
    };
    if (index >= 11 && index <= 15) {
        const Operator& o = operators[index - 11];
        uint16_t code = m.alt ? o.alt : m.ctrl ? o.ctrl : o.plain;
        out = make_key(uint8_t(code >> 8), uint8_t(code), bits);
        return true;
    }
    if (index == 16) return char_key('=', m, out);  // no such key on the PC: the main one
    if (index == 17) return char_key(',', m, out);
    return false;
}

// The kitty protocol's codes for the modifier and lock keys.
enum KittyKey : int {
    kitty_caps_lock = 57358,
    kitty_scroll_lock = 57359,
    kitty_num_lock = 57360,
    kitty_functional_first = 57344,  // private-use range of the keys without a character
    kitty_functional_last = 63743,
    kitty_left_shift = 57441,
    kitty_left_ctrl = 57442,
    kitty_left_alt = 57443,
    kitty_right_shift = 57447,
    kitty_right_ctrl = 57448,
    kitty_right_alt = 57449,
};

// Bits of TerminalInputDecoder::held_.
constexpr uint8_t held_lshift = 0x01, held_rshift = 0x02, held_lctrl = 0x04, held_rctrl = 0x08,
                  held_lalt = 0x10, held_ralt = 0x20, held_caps = 0x40, held_num = 0x80;

uint8_t held_bit_of(int code) {
    switch (code) {
    case kitty_left_shift: return held_lshift;
    case kitty_right_shift: return held_rshift;
    case kitty_left_ctrl: return held_lctrl;
    case kitty_right_ctrl: return held_rctrl;
    case kitty_left_alt: return held_lalt;
    case kitty_right_alt: return held_ralt;
    case kitty_caps_lock: return held_caps;
    case kitty_num_lock: return held_num;
    default: return 0;
    }
}

// The modifier field's bits beyond Shift, Alt and Ctrl (kitty): Caps Lock, Num Lock.
constexpr int kitty_caps_bit = 64;
constexpr int kitty_num_bit = 128;

int modifier_bits(int param) { return param < 2 ? 0 : param - 1; }

}  // namespace

void TerminalInputDecoder::feed(std::string_view bytes, int64_t now_ms, std::vector<InputEvent>& out) {
    // An Esc whose wait ran out before these bytes came was typed on its own,
    // even when nobody called expire in between.
    if ((state_ == State::esc || state_ == State::esc_esc) && !bytes.empty()) expire(now_ms, out);
    for (char c : bytes) byte(uint8_t(c), out);
    if (state_ != State::ground) held_since_ms_ = now_ms;
}

int64_t TerminalInputDecoder::deadline_ms() const {
    if (state_ == State::ground) return -1;
    return held_since_ms_ + (state_ == State::esc || state_ == State::esc_esc ? esc_wait_ms
                             : state_ == State::paste ? paste_wait_ms
                                                      : sequence_wait_ms);
}

void TerminalInputDecoder::expire(int64_t now_ms, std::vector<InputEvent>& out) {
    int64_t deadline = deadline_ms();
    if (deadline < 0 || now_ms < deadline) return;
    State was = state_;
    state_ = State::ground;
    if (was == State::esc) {
        key(make_key(0x01, 0x1B, 0), out);
    } else if (was == State::esc_esc) {
        key(make_key(0x01, enhanced_mark, alt_bit), out);  // Alt+Esc in the Meta form
    } else if (was == State::csi && seq_.empty()) {
        key(make_key(0x1A, enhanced_mark, alt_bit), out);  // Alt+[
    } else if (was == State::ss3 && seq_.empty()) {
        key(make_key(0x18, 0x00, alt_bit | shift_bit), out);  // Alt+O
    }
    seq_.clear();
    paste_end_match_ = 0;
    paste_need_ = 0;
}

void TerminalInputDecoder::key(InputEvent event, std::vector<InputEvent>& out) {
    if (backslash_run_ < escape_presses) {
        backslash_run_ = (event.ch == 0x1C && event.scan == 0x2B) ? backslash_run_ + 1 : 0;
    }
    out.push_back(event);
}

void TerminalInputDecoder::byte(uint8_t b, std::vector<InputEvent>& out) {
    switch (state_) {
    case State::ground:
        ground(b, out);
        return;

    case State::esc:
        if (b == 0x1B) {
            // Esc Esc within the wait: Alt with Esc, or with the key whose
            // sequence the second Esc starts (the Meta form of Alt).
            state_ = State::esc_esc;
            return;
        }
        state_ = State::ground;
        if (b == '_' && apc_expected_) {
            state_ = State::apc;
            apc_.clear();
        } else if (b == '[') {
            state_ = State::csi;
            alt_prefix_ = false;
            seq_.clear();
        } else if (b == 'O') {
            state_ = State::ss3;
            alt_prefix_ = false;
            seq_.clear();
        } else if ((b >= 0x20 && b < 0x7F) || b == 0x0D || b == 0x09 || b == 0x7F || b == 0x08) {
            Mods m;
            m.alt = true;
            InputEvent e;
            if (char_key(b, m, e)) key(e, out);
        } else {
            // Esc followed by another control character or UTF-8: two keys.
            key(make_key(0x01, 0x1B, 0), out);
            ground(b, out);
        }
        return;

    case State::apc:  // the terminal's answer to the graphics query: "Gi=31;OK"
        if (b == 0x1B) {
            state_ = State::apc_esc;
        } else if (b == 0x07) {
            state_ = State::ground;
            apc_done();
        } else if (apc_.size() < 128) {
            apc_.push_back(char(b));
        }
        return;

    case State::apc_esc:
        state_ = State::ground;
        apc_done();
        if (b != '\\') byte(b, out);  // not ST: the ESC began something else
        return;

    case State::esc_esc:
        if (b == '[' || b == 'O') {
            state_ = b == '[' ? State::csi : State::ss3;
            alt_prefix_ = true;
            seq_.clear();
            return;
        }
        // Alt+Esc, then the byte as it comes (another Esc starts anew).
        state_ = State::ground;
        key(make_key(0x01, enhanced_mark, alt_bit), out);
        ground(b, out);
        return;

    case State::csi:
        if (seq_.empty() && b == 'M') {
            state_ = State::x10;
            x10_count_ = 0;
        } else if (seq_.empty() && b == '[') {
            state_ = State::csi_bracket;
        } else if (b == '$' && !seq_.empty() && all_digits(seq_)) {
            state_ = State::ground;  // rxvt: "CSI n $" is the key with Shift
            dispatch_csi(b, out);
        } else if (b >= 0x20 && b <= 0x3F) {
            if (seq_.size() >= 64) {  // a VT420's device attributes run to some 40
                state_ = State::csi_skip;
            } else {
                seq_.push_back(char(b));
            }
        } else if (b >= 0x40 && b <= 0x7E) {
            state_ = State::ground;
            dispatch_csi(b, out);
        } else {
            state_ = State::ground;  // broken off: the byte starts anew
            ground(b, out);
        }
        return;

    case State::csi_bracket:
        state_ = State::ground;
        if (b >= 'A' && b <= 'E') {
            Mods m;
            m.alt = alt_prefix_;
            key(function_key(b - 'A' + 1, m), out);  // Linux console F1-F5
        } else if (b < 0x20 || b > 0x7E) {
            ground(b, out);
        }
        return;

    case State::csi_skip:
        if (b >= 0x20 && b <= 0x3F) return;
        state_ = State::ground;
        if (b < 0x40 || b > 0x7E) ground(b, out);
        return;

    case State::ss3:
        if ((b >= '0' && b <= '9') || b == ';') {
            if (seq_.size() >= 8) {
                state_ = State::csi_skip;
            } else {
                seq_.push_back(char(b));
            }
        } else if (b >= 0x40 && b <= 0x7E) {
            state_ = State::ground;
            dispatch_ss3(b, out);
        } else {
            state_ = State::ground;
            ground(b, out);
        }
        return;

    case State::x10:
        if (b < 0x20) {
            // Not a report byte: the report is dropped. A NUL (a coordinate
            // the encoding cannot carry) ends it; anything else is input.
            state_ = State::ground;
            if (b != 0) ground(b, out);
            return;
        }
        x10_[x10_count_++] = b;
        if (x10_count_ == 3) {
            state_ = State::ground;
            mouse_report(x10_[0] - 32, x10_[1] - 32, x10_[2] - 32, false, false, out);
        }
        return;

    case State::paste:
        paste_byte(b, out);
        return;

    case State::utf8:
        if ((b & 0xC0) != 0x80) {
            state_ = State::ground;  // truncated encoding: dropped
            ground(b, out);
            return;
        }
        utf8_cp_ = (utf8_cp_ << 6) | (b & 0x3F);
        if (--utf8_need_ > 0) return;
        state_ = State::ground;
        {
            static constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
            bool valid = utf8_cp_ >= least[utf8_len_] && utf8_cp_ <= 0x10FFFF &&
                         !(utf8_cp_ >= 0xD800 && utf8_cp_ <= 0xDFFF);
            InputEvent e;
            if (valid && char_key(utf8_cp_, Mods{}, e)) key(e, out);
        }
        return;
    }
}

void TerminalInputDecoder::ground(uint8_t b, std::vector<InputEvent>& out) {
    if (b == 0x1B) {
        state_ = State::esc;
        return;
    }
    if (b >= 0x80) {
        if (b >= 0xC2 && b <= 0xDF) {
            utf8_need_ = 1;
            utf8_cp_ = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            utf8_need_ = 2;
            utf8_cp_ = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            utf8_need_ = 3;
            utf8_cp_ = b & 0x07;
        } else {
            return;  // not a lead byte
        }
        utf8_len_ = utf8_need_ + 1;
        state_ = State::utf8;
        return;
    }
    InputEvent e;
    if (b == 0x08 && bs_is_ctrl_backspace_) {
        Mods ctrl;
        ctrl.ctrl = true;
        if (special_char_key(0x7F, ctrl, e)) key(e, out);
    } else if (special_char_key(b, Mods{}, e)) {
        key(e, out);
    } else if (b == 0x0A) {
        key(make_key(0x24, 0x0A, ctrl_bit), out);  // Ctrl+J
    } else if (b < 0x20) {
        key(control_char_key(b), out);
    } else if (char_key(b, Mods{}, e)) {
        key(e, out);
    }
}

void TerminalInputDecoder::dispatch_csi(uint8_t final_byte, std::vector<InputEvent>& out) {
    std::string_view s = seq_;
    char prefix = 0;
    if (!s.empty() && (s[0] == '<' || s[0] == '=' || s[0] == '>' || s[0] == '?')) {
        prefix = s[0];
        s.remove_prefix(1);
    }
    // One intermediate byte ("$" of DECRPM) is kept apart from the parameters.
    char intermediate = 0;
    if (!s.empty() && s.back() >= 0x20 && s.back() <= 0x2F) {
        intermediate = s.back();
        s.remove_suffix(1);
    }
    Params p = parse_params(s);
    seq_.clear();
    const bool alt_prefix = alt_prefix_;
    alt_prefix_ = false;
    if (prefix == '?' && final_byte == 'c' && intermediate == 0 && answers_.size() < 64) {
        // Primary device attributes: a VT340's answer has ten or more
        // attributes, more than other sequences carry; 4 is sixel graphics.
        apc_expected_ = false;  // every answer before this one has come
        TerminalAnswer a{TerminalAnswer::Kind::device_attributes, 0, 0};
        size_t at = 0;
        for (int i = 0; at <= s.size(); ++i) {
            const size_t end = std::min(s.find(';', at), s.size());
            const std::string_view attribute = s.substr(at, end - at);
            if (i == 0) a.value = p.get(0, 0);
            else a.sixel = a.sixel || attribute == "4";
            at = end + 1;
        }
        answers_.push_back(a);
        return;
    }
    if (!p.ok) return;

    if (prefix == '?' && final_byte == 'u') {
        // The answer to the kitty keyboard protocol query: it is understood.
        kitty_answered_ = true;
        kitty_ = true;
        return;
    }
    if (answers_.size() < 64) {
        if (prefix == '?' && final_byte == 'y' && p.n == 2 && intermediate == '$') {
            answers_.push_back({TerminalAnswer::Kind::dec_mode, p.v[0], p.v[1]});
            return;
        }
        if (prefix == '>' && final_byte == 'm' && p.n >= 1 && p.v[0] == 4 && intermediate == 0) {
            answers_.push_back({TerminalAnswer::Kind::modify_other_keys, 4, p.get(1, 0)});
            return;
        }
    }
    if (prefix == '<') {
        // SGR mouse report: button code; column; row, M press or motion, m release.
        if ((final_byte == 'M' || final_byte == 'm') && p.n == 3) {
            mouse_report(p.v[0], p.v[1], p.v[2], true, final_byte == 'm', out);
        }
        return;
    }
    if (prefix != 0 || intermediate != 0) return;

    // The kitty protocol adds the event type to the modifier field
    // ("mods:type"): a release gives no key, only the modifiers it shows.
    // After an extra Esc Alt is held, and counts once where the field names it too.
    const int modifier_param = alt_prefix ? 1 + (modifier_bits(p.get(1, 1)) | 2) : p.get(1, 1);
    const int event_type = p.part(1, 1);
    if (final_byte == 'u') {
        char32_t text[Params::max_parts];
        int text_len = 0;
        for (int j = 0; p.n >= 3 && j < p.parts[2]; ++j) {
            if (p.part(2, j) > 0) text[text_len++] = char32_t(p.part(2, j));
        }
        if (p.n >= 1) kitty_key(p.v[0], p.part(0, 1), p.part(0, 2), modifier_param, event_type, text, text_len, out);
        return;
    }
    if (final_byte == '~' && p.n == 1 && p.v[0] == 200) {
        state_ = State::paste;  // bracketed paste: text up to "CSI 201 ~"
        paste_end_match_ = 0;
        paste_need_ = 0;
        paste_cr_ = false;
        return;
    }
    if (kitty_ && p.n >= 2) note_press(-int(final_byte) * 1000 - p.get(0, 0), event_type == 3);
    if (event_type == 3) {
        sync_modifiers(modifier_param, out);
        return;
    }
    if (p.n >= 2) sync_modifiers(p.get(1, 1), out);
    InputEvent e;
    auto live = [&](InputEvent ev) {
        if (kitty_) ev.shift = live_bits();
        return ev;
    };
    switch (final_byte) {
    case 'M':
        // urxvt (1015) report: button code + 32; column; row.
        if (p.n == 3) mouse_report(p.v[0] - 32, p.v[1], p.v[2], false, false, out);
        return;
    case '~':
    case '$':
    case '^':
    case '@': {
        Mods m = mods_from_param(modifier_param);
        if (final_byte == '$') m.shift = true;
        if (final_byte == '^') m.ctrl = true;
        if (final_byte == '@') m.ctrl = m.shift = true;
        if (p.get(0, 0) == 27 && final_byte == '~') {
            // xterm modifyOtherKeys: 27; modifier; character.
            Mods other = mods_from_param(p.v[1]);
            other.alt |= alt_prefix;
            if (p.n == 3 && char_key(char32_t(p.v[2]), other, e)) key(e, out);
            return;
        }
        if (tilde_key(p.get(0, 0), m, e)) key(live(e), out);
        return;
    }
    case 'Z': {
        Mods m = mods_from_param(modifier_param);  // Shift+Tab
        m.shift = true;
        if (special_char_key(0x09, m, e)) key(e, out);
        return;
    }
    case 'a': case 'b': case 'c': case 'd':
        if (p.n == 0) {
            // rxvt: Shift with the cursor keys.
            static constexpr uint8_t upper[] = {'A', 'B', 'C', 'D'};
            Mods m;
            m.shift = true;
            m.alt = alt_prefix;
            if (letter_key(upper[final_byte - 'a'], m, e)) key(e, out);
        }
        return;
    default:
        if (letter_key(final_byte, mods_from_param(modifier_param), e)) key(live(e), out);
        return;
    }
}

void TerminalInputDecoder::dispatch_ss3(uint8_t final_byte, std::vector<InputEvent>& out) {
    Params p = parse_params(seq_);
    seq_.clear();
    const bool alt_prefix = alt_prefix_;
    alt_prefix_ = false;
    if (!p.ok) return;
    // Old xterm puts the modifier straight after SS3 ("SS3 5 P"), newer ones after "1;".
    Mods m = mods_from_param(p.n >= 2 ? p.v[1] : p.get(0, 1));
    m.alt |= alt_prefix;
    InputEvent e;
    if (letter_key(final_byte, m, e)) {
        key(e, out);
        return;
    }
    if (final_byte >= 'a' && final_byte <= 'd') {
        // rxvt: Ctrl with the cursor keys.
        static constexpr uint8_t upper[] = {'A', 'B', 'C', 'D'};
        Mods c;
        c.ctrl = true;
        c.alt = alt_prefix;
        if (letter_key(upper[final_byte - 'a'], c, e)) key(e, out);
        return;
    }
    // The keypad in application mode: the keypad's own codes.
    static constexpr struct {
        uint8_t final_byte;
        int8_t index;  // in the numbering of keypad_key
    } keypad[] = {
        {'j', 12}, {'k', 14}, {'l', 17}, {'m', 13}, {'n', keypad_decimal}, {'o', 11}, {'p', 0},
        {'q', 1},  {'r', 2},  {'s', 3},  {'t', 4},  {'u', 5},  {'v', 6},  {'w', 7},  {'x', 8},
        {'y', 9},  {'X', 16}, {'M', 15},
    };
    for (const auto& k : keypad) {
        if (k.final_byte == final_byte) {
            if (keypad_key(k.index, m, true, e)) key(e, out);
            return;
        }
    }
}

void TerminalInputDecoder::mouse_report(int code, int col, int row, bool sgr, bool release,
                                        std::vector<InputEvent>& out) {
    if (code < 0 || (code & (64 | 128))) return;  // wheel and extra buttons: the PC mouse has none
    bool motion = code & 32;
    int b = code & 3;
    // xterm numbers the buttons left, middle, right; the driver's bits are left 1, right 2, middle 4.
    static constexpr uint8_t bit[3] = {0x01, 0x04, 0x02};
    if (sgr) {
        if (release) {
            if (b < 3) buttons_ &= uint8_t(~bit[b]);
        } else if (motion) {
            // The buttons come from presses and releases alone: rxvt-unicode
            // names the left button in a motion with none held. A motion
            // that names no button says they are all up.
            if (b == 3) buttons_ = 0;
        } else if (b < 3) {
            buttons_ |= bit[b];
        }
    } else if (b == 3) {
        buttons_ = 0;  // the X10 release names no button: all are up
    } else {
        buttons_ |= bit[b];
    }
    InputEvent e;
    e.kind = InputEvent::Kind::mouse;
    e.col = int16_t(std::clamp(col - 1, 0, 32767));
    e.row = int16_t(std::clamp(row - 1, 0, 32767));
    e.buttons = buttons_;
    out.push_back(e);
}

void TerminalInputDecoder::paste_byte(uint8_t b, std::vector<InputEvent>& out) {
    static constexpr char paste_end[] = "\x1b[201~";
    if (paste_end_match_ == -2) {
        paste_end_match_ = 0;  // the final byte of "Esc O x" in the pasted text: dropped
        if (b != 0x1B) return;
    } else if (paste_end_match_ < 0) {
        // The rest of an escape sequence in the pasted text: dropped up to its final byte.
        if (b >= 0x40 && b <= 0x7E) paste_end_match_ = 0;
        if (b != 0x1B) return;
        paste_end_match_ = 0;
    }
    if (paste_end_match_ > 0 || b == 0x1B) {
        if (b == uint8_t(paste_end[paste_end_match_])) {
            if (++paste_end_match_ == 6) {
                state_ = State::ground;
                paste_end_match_ = 0;
            }
            return;
        }
        // Not the end: an escape sequence inside the text, which no key gives.
        bool in_csi = paste_end_match_ >= 2;
        paste_end_match_ = 0;
        if (b == 0x1B) {
            paste_end_match_ = 1;
            return;
        }
        if (in_csi) {
            paste_end_match_ = (b >= 0x40 && b <= 0x7E) ? 0 : -1;
            return;
        }
        if (b == 'O') paste_end_match_ = -2;
        return;  // Esc and the byte after it
    }
    if (paste_need_ > 0) {
        if ((b & 0xC0) == 0x80) {
            paste_cp_ = (paste_cp_ << 6) | (b & 0x3F);
            if (--paste_need_ > 0) return;
            static constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (paste_cp_ >= least[paste_len_] && paste_cp_ <= 0x10FFFF && !(paste_cp_ >= 0xD800 && paste_cp_ <= 0xDFFF))
                paste_char(paste_cp_, out);
            return;
        }
        paste_need_ = 0;  // truncated encoding: dropped
    }
    if (b < 0x80) {
        paste_char(b, out);
        return;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        paste_need_ = 1;
        paste_cp_ = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        paste_need_ = 2;
        paste_cp_ = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        paste_need_ = 3;
        paste_cp_ = b & 0x07;
    } else {
        return;
    }
    paste_len_ = paste_need_ + 1;
}

void TerminalInputDecoder::paste_char(char32_t c, std::vector<InputEvent>& out) {
    bool after_cr = paste_cr_;
    paste_cr_ = c == 0x0D;
    InputEvent e;
    if (c == 0x0D || c == 0x0A) {
        if (c == 0x0A && after_cr) return;  // CR LF: one line end
        e = make_key(0x1C, 0x0D, 0);
    } else if (c == 0x09) {
        e = make_key(0x0F, 0x09, 0);
    } else if (c < 0x20 || c == 0x7F) {
        return;  // other control characters are not text
    } else if (!char_key(c, Mods{}, e)) {
        return;
    }
    // Pasted keys do not count towards the Ctrl+\ escape.
    out.push_back(e);
}

uint8_t TerminalInputDecoder::live_bits() const {
    return uint8_t(((held_ & held_rshift) ? 0x01 : 0) | ((held_ & held_lshift) ? 0x02 : 0) |
                   ((held_ & (held_lctrl | held_rctrl)) ? ctrl_bit : 0) |
                   ((held_ & (held_lalt | held_ralt)) ? alt_bit : 0));
}

void TerminalInputDecoder::report_shift(std::vector<InputEvent>& out) {
    InputEvent e;
    e.kind = InputEvent::Kind::shift;
    e.shift = uint8_t(live_bits() | (num_lock_ ? 0x20 : 0) | (caps_lock_ ? 0x40 : 0));
    e.shift2 = uint8_t(((held_ & held_lctrl) ? 0x01 : 0) | ((held_ & held_lalt) ? 0x02 : 0) |
                       ((held_ & held_num) ? 0x20 : 0) | ((held_ & held_caps) ? 0x40 : 0));
    e.shift3 = uint8_t(((held_ & held_rctrl) ? 0x04 : 0) | ((held_ & held_ralt) ? 0x08 : 0));
    int packed = e.shift | e.shift2 << 8 | e.shift3 << 16;
    if (packed == shift_reported_) return;
    shift_reported_ = packed;
    out.push_back(e);
}

void TerminalInputDecoder::sync_modifiers(int modifier_param, std::vector<InputEvent>& out) {
    if (!kitty_) return;
    int bits = modifier_bits(modifier_param);
    // A modifier the report shows held is held on one side at least; one it
    // does not show is up on both (its release may have gone to another window).
    auto side = [&](bool down, uint8_t left, uint8_t right) {
        if (!down) {
            held_ &= uint8_t(~(left | right));
        } else if (!(held_ & (left | right))) {
            held_ |= left;
        }
    };
    side(bits & 1, held_lshift, held_rshift);
    side(bits & 2, held_lalt, held_ralt);
    side(bits & 4, held_lctrl, held_rctrl);
    caps_lock_ = bits & kitty_caps_bit;
    num_lock_ = bits & kitty_num_bit;
    report_shift(out);
}

void TerminalInputDecoder::kitty_key(int code, int shifted, int base, int modifier_param, int event,
                                     const char32_t* text, int text_len, std::vector<InputEvent>& out) {
    const bool release = event == 3;
    const int bits = modifier_bits(modifier_param);
    Mods m;
    m.shift = bits & 1;
    m.alt = bits & 2;
    m.ctrl = bits & 4;

    if (uint8_t held = held_bit_of(code); held != 0) {
        // A modifier or lock key itself: no key for the buffer, only the shift state.
        if (!kitty_) return;
        // A lock key's own reports show the lock before or after it turns,
        // depending on the terminal: its press turns it, as on the PC. The
        // other keys' reports show the lock as it is.
        if (release) {
            held_ &= uint8_t(~held);
        } else {
            if (event != 2 && held == held_caps) caps_lock_ = !caps_lock_;
            if (event != 2 && held == held_num) num_lock_ = !num_lock_;
            held_ |= held;
        }
        if (held != held_caps && held != held_num) {
            caps_lock_ = bits & kitty_caps_bit;
            num_lock_ = bits & kitty_num_bit;
        }
        if (release && !(held_ & (held_lalt | held_ralt)) && alt_number_ >= 0) {
            // Alt let go after digits on the keypad: the character of that number.
            key(make_key(0x00, uint8_t(alt_number_), live_bits()), out);
            alt_number_ = -1;
        }
        report_shift(out);
        return;
    }
    if (kitty_) note_press(code, release);
    if (release) {
        sync_modifiers(modifier_param, out);
        return;
    }
    sync_modifiers(modifier_param, out);

    InputEvent e;
    bool have = false;
    if (code >= kitty_keypad_first && code <= kitty_keypad_last) {
        int index = code - kitty_keypad_first;
        int digit = keypad_digit(index);
        if (kitty_ && m.alt && !m.ctrl && digit >= 0 && digit <= 9) {
            // Alt held with the keypad digits types a character by its number.
            alt_number_ = (std::max(alt_number_, 0) * 10 + digit) % 256;
            return;
        }
        have = keypad_key(index, m, text_len > 0 || (bits & kitty_num_bit), e);
    } else if (code >= kitty_functional_first && code <= kitty_functional_last) {
        return;  // F13 and up, media keys, Print Screen, Pause, Menu: nothing the BIOS stores
    } else if (code == 0x1B || code == 0x0D || code == 0x09 || code == 0x7F || code == 0x08) {
        have = special_char_key(char32_t(code), m, e);
    } else if (m.alt || m.ctrl) {
        // With Alt the key counts by its place on the keyboard (the US key
        // there, where the terminal names it), with Ctrl by its character.
        char32_t c = char32_t(code);
        if (m.alt && !m.ctrl && base >= 0x20 && base < 0x7F) c = char32_t(base);
        have = char_key(c, m, e);
    } else if (text_len > 0) {
        for (int i = 0; i < text_len; ++i) {
            if (!char_key(text[i], Mods{}, e)) continue;
            if (kitty_) e.shift = uint8_t((e.shift & ~0x0F) | live_bits());
            key(e, out);
        }
        return;
    } else {
        char32_t c = char32_t(m.shift && shifted > 0 ? shifted : code);
        if (m.shift && shifted == 0 && c >= 'a' && c <= 'z') c -= 0x20;
        Mods only_shift;
        only_shift.shift = m.shift && !(c >= 'A' && c <= 'Z');
        have = char_key(c, only_shift, e);
    }
    if (!have) return;
    if (kitty_) e.shift = uint8_t((e.shift & ~0x0F) | live_bits());
    key(e, out);
}

void TerminalInputDecoder::note_press(int code, bool release) {
    int* end = pressed_ + pressed_count_;
    int* at = std::find(pressed_, end, code);
    if (release) {
        if (at != end) {
            *at = pressed_[--pressed_count_];
        }
    } else if (at == end && pressed_count_ < int(std::size(pressed_))) {
        pressed_[pressed_count_++] = code;
    }
}

void TerminalInputDecoder::apc_done() {
    // "G" then the keys, ";" and the message: OK for the query's image id 31.
    if (apc_.rfind("Gi=31", 0) == 0 && apc_.find(";OK") != std::string::npos) kitty_graphics_ = true;
    apc_.clear();
}
