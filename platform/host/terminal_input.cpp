#include "terminal_input.h"

#include <algorithm>
#include <array>

#include "cp437.h"

namespace {

// BIOS shift-state bits that come with a key (byte 17h layout).
constexpr uint8_t shift_bit = 0x02;  // left Shift
constexpr uint8_t ctrl_bit = 0x04;
constexpr uint8_t alt_bit = 0x08;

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
        out = m.alt ? make_key(0x1C, 0x00, bits) : m.ctrl ? make_key(0x1C, 0x0A, bits) : make_key(0x1C, 0x0D, bits);
        return true;
    case 0x09:
        out = m.alt    ? make_key(0xA5, 0x00, bits)
              : m.ctrl ? make_key(0x94, 0x00, bits)
              : m.shift ? make_key(0x0F, 0x00, bits)
                        : make_key(0x0F, 0x09, bits);
        return true;
    case 0x1B:
        out = m.alt ? make_key(0x01, 0x00, bits) : make_key(0x01, 0x1B, bits);
        return true;
    case 0x08:
    case 0x7F:
        out = m.alt ? make_key(0x0E, 0x00, bits) : m.ctrl ? make_key(0x0E, 0x7F, bits) : make_key(0x0E, 0x08, bits);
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
            // Alt with the digit row reports 78h-83h, other keys their own scan code.
            uint8_t scan = (k.scan >= 0x02 && k.scan <= 0x0D) ? uint8_t(k.scan + 0x76) : k.scan;
            out = make_key(scan, c == ' ' ? 0x20 : 0x00, bits);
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
    int v[8] = {};
    int n = 0;
    bool ok = true;

    int get(int i, int fallback) const { return i < n ? v[i] : fallback; }
};

Params parse_params(std::string_view s) {
    Params p;
    if (s.empty()) return p;
    p.n = 1;
    bool in_sub = false;
    for (char c : s) {
        if (c == ';') {
            if (p.n == 8) {
                p.ok = false;
                return p;
            }
            ++p.n;
            in_sub = false;
        } else if (c == ':') {
            in_sub = true;
        } else if (c >= '0' && c <= '9') {
            if (!in_sub) p.v[p.n - 1] = std::min(p.v[p.n - 1] * 10 + (c - '0'), 99999);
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

}  // namespace

void TerminalInputDecoder::feed(std::string_view bytes, int64_t now_ms, std::vector<InputEvent>& out) {
    for (char c : bytes) byte(uint8_t(c), out);
    if (state_ != State::ground) held_since_ms_ = now_ms;
}

int64_t TerminalInputDecoder::deadline_ms() const {
    if (state_ == State::ground) return -1;
    return held_since_ms_ + (state_ == State::esc ? esc_wait_ms : sequence_wait_ms);
}

void TerminalInputDecoder::expire(int64_t now_ms, std::vector<InputEvent>& out) {
    int64_t deadline = deadline_ms();
    if (deadline < 0 || now_ms < deadline) return;
    State was = state_;
    state_ = State::ground;
    if (was == State::esc) {
        key(make_key(0x01, 0x1B, 0), out);
    } else if (was == State::csi && seq_.empty()) {
        key(make_key(0x1A, 0x00, alt_bit), out);  // Alt+[
    } else if (was == State::ss3 && seq_.empty()) {
        key(make_key(0x18, 0x00, alt_bit | shift_bit), out);  // Alt+O
    }
    seq_.clear();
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
            key(make_key(0x01, 0x1B, 0), out);  // Esc Esc: the first one was a lone Esc
            return;
        }
        state_ = State::ground;
        if (b == '[') {
            state_ = State::csi;
            seq_.clear();
        } else if (b == 'O') {
            state_ = State::ss3;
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
            if (seq_.size() >= 32) {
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
            key(function_key(b - 'A' + 1, Mods{}), out);  // Linux console F1-F5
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
    if (special_char_key(b, Mods{}, e)) {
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
    Params p = parse_params(s);
    seq_.clear();
    if (!p.ok) return;

    if (prefix == '<') {
        // SGR mouse report: button code; column; row, M press or motion, m release.
        if ((final_byte == 'M' || final_byte == 'm') && p.n == 3) {
            mouse_report(p.v[0], p.v[1], p.v[2], true, final_byte == 'm', out);
        }
        return;
    }
    if (prefix != 0) return;

    InputEvent e;
    switch (final_byte) {
    case 'M':
        // urxvt (1015) report: button code + 32; column; row.
        if (p.n == 3) mouse_report(p.v[0] - 32, p.v[1], p.v[2], false, false, out);
        return;
    case '~':
    case '$':
    case '^':
    case '@': {
        Mods m = mods_from_param(p.get(1, 1));
        if (final_byte == '$') m.shift = true;
        if (final_byte == '^') m.ctrl = true;
        if (final_byte == '@') m.ctrl = m.shift = true;
        if (p.get(0, 0) == 27 && final_byte == '~') {
            // xterm modifyOtherKeys: 27; modifier; character.
            if (p.n == 3 && char_key(char32_t(p.v[2]), mods_from_param(p.v[1]), e)) key(e, out);
            return;
        }
        if (tilde_key(p.get(0, 0), m, e)) key(e, out);
        return;
    }
    case 'u':
        // "CSI code; modifier u": a character with modifiers.
        if (p.n >= 1 && char_key(char32_t(p.v[0]), mods_from_param(p.get(1, 1)), e)) key(e, out);
        return;
    case 'Z':
        key(make_key(0x0F, 0x00, shift_bit), out);  // Shift+Tab
        return;
    case 'a': case 'b': case 'c': case 'd':
        if (p.n == 0) {
            // rxvt: Shift with the cursor keys.
            static constexpr uint8_t upper[] = {'A', 'B', 'C', 'D'};
            Mods m;
            m.shift = true;
            if (letter_key(upper[final_byte - 'a'], m, e)) key(e, out);
        }
        return;
    default:
        if (letter_key(final_byte, mods_from_param(p.get(1, 1)), e)) key(e, out);
        return;
    }
}

void TerminalInputDecoder::dispatch_ss3(uint8_t final_byte, std::vector<InputEvent>& out) {
    Params p = parse_params(seq_);
    seq_.clear();
    if (!p.ok) return;
    // Old xterm puts the modifier straight after SS3 ("SS3 5 P"), newer ones after "1;".
    Mods m = mods_from_param(p.n >= 2 ? p.v[1] : p.get(0, 1));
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
        if (letter_key(upper[final_byte - 'a'], c, e)) key(e, out);
        return;
    }
    if (final_byte == 'M') {
        key(make_key(0x1C, 0x0D, m.bits()), out);  // keypad Enter
        return;
    }
    // The keypad in application mode: its characters with the keypad's scan codes.
    static constexpr struct {
        uint8_t final_byte, ch, scan;
    } keypad[] = {
        {'j', '*', 0x37}, {'k', '+', 0x4E}, {'l', ',', 0x33}, {'m', '-', 0x4A}, {'n', '.', 0x53},
        {'o', '/', 0x35}, {'p', '0', 0x52}, {'q', '1', 0x4F}, {'r', '2', 0x50}, {'s', '3', 0x51},
        {'t', '4', 0x4B}, {'u', '5', 0x4C}, {'v', '6', 0x4D}, {'w', '7', 0x47}, {'x', '8', 0x48},
        {'y', '9', 0x49}, {'X', '=', 0x0D},
    };
    for (const auto& k : keypad) {
        if (k.final_byte == final_byte) {
            key(make_key(k.scan, k.ch, m.bits()), out);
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
        } else if (motion && b == 3) {
            buttons_ = 0;  // moving with no button down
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
