// The US PC keyboard: the scan code and character the BIOS stores for each
// character and for the named special keys.
#include "keymap.h"

#include <cctype>
#include <string>

namespace {

// Scan codes of the printable ASCII characters 20h-7Eh (shifted or not).
constexpr uint8_t printable_scan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

struct Special {
    const char* name;
    uint16_t plain, shift, ctrl, alt;  // scan << 8 | char; 0: no code for it
};

// The special keys and the codes the BIOS stores with each modifier. Keys
// only an enhanced keyboard has, with a scan code the older functions know
// (Alt+Enter, Alt+Esc, Alt+Backspace), carry character F0h: int 16h
// functions 10h/11h give them with 00h, functions 00h/01h skip them.
constexpr Special specials[] = {
    {"enter", 0x1C0D, 0x1C0D, 0x1C0A, 0x1CF0},
    {"esc", 0x011B, 0x011B, 0x011B, 0x01F0},
    {"tab", 0x0F09, 0x0F00, 0x9400, 0xA500},
    {"backspace", 0x0E08, 0x0E08, 0x0E7F, 0x0EF0},
    {"space", 0x3920, 0x3920, 0x3920, 0x3920},
    {"up", 0x4800, 0x4838, 0x8D00, 0x9800},
    {"down", 0x5000, 0x5032, 0x9100, 0xA000},
    {"left", 0x4B00, 0x4B34, 0x7300, 0x9B00},
    {"right", 0x4D00, 0x4D36, 0x7400, 0x9D00},
    {"home", 0x4700, 0x4737, 0x7700, 0x9700},
    {"end", 0x4F00, 0x4F31, 0x7500, 0x9F00},
    {"pgup", 0x4900, 0x4939, 0x8400, 0x9900},
    {"pgdn", 0x5100, 0x5133, 0x7600, 0xA100},
    {"ins", 0x5200, 0x5230, 0x9200, 0xA200},
    {"del", 0x5300, 0x532E, 0x9300, 0xA300},
    {"f1", 0x3B00, 0x5400, 0x5E00, 0x6800},
    {"f2", 0x3C00, 0x5500, 0x5F00, 0x6900},
    {"f3", 0x3D00, 0x5600, 0x6000, 0x6A00},
    {"f4", 0x3E00, 0x5700, 0x6100, 0x6B00},
    {"f5", 0x3F00, 0x5800, 0x6200, 0x6C00},
    {"f6", 0x4000, 0x5900, 0x6300, 0x6D00},
    {"f7", 0x4100, 0x5A00, 0x6400, 0x6E00},
    {"f8", 0x4200, 0x5B00, 0x6500, 0x6F00},
    {"f9", 0x4300, 0x5C00, 0x6600, 0x7000},
    {"f10", 0x4400, 0x5D00, 0x6700, 0x7100},
    {"f11", 0x8500, 0x8700, 0x8900, 0x8B00},
    {"f12", 0x8600, 0x8800, 0x8A00, 0x8C00},
};

PcKey split(uint16_t code) { return PcKey{uint8_t(code >> 8), uint8_t(code)}; }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

enum class Modifier { none, shift, ctrl, alt };

// The code of a single character key under a modifier, if the PC has one.
std::optional<PcKey> character_key(char c, Modifier mod) {
    unsigned char u = static_cast<unsigned char>(c);
    switch (mod) {
    case Modifier::none:
        return key_for_char(u);
    case Modifier::shift:
        if (std::isalpha(u)) return key_for_char(uint8_t(std::toupper(u)));
        return std::nullopt;
    case Modifier::ctrl:
        if (std::isalpha(u)) return key_for_char(uint8_t(std::toupper(u) - '@'));
        if (c == '2') return PcKey{0x03, 0x00};
        if (c == '6') return PcKey{0x07, 0x1E};
        if (c == '-') return PcKey{0x0C, 0x1F};
        if (c == '[') return PcKey{0x1A, 0x1B};
        if (c == ']') return PcKey{0x1B, 0x1D};
        if (c == '\\') return PcKey{0x2B, 0x1C};
        return std::nullopt;
    case Modifier::alt:
        if (std::isalpha(u)) return PcKey{printable_scan[std::tolower(u) - 0x20], 0};
        if (c >= '1' && c <= '9') return PcKey{uint8_t(0x78 + (c - '1')), 0};
        if (c == '0') return PcKey{0x81, 0};
        if (c == '-') return PcKey{0x82, 0};
        if (c == '=') return PcKey{0x83, 0};
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

PcKey key_for_char(uint8_t ch) {
    if (ch >= 0x20 && ch <= 0x7E) return PcKey{printable_scan[ch - 0x20], ch};
    switch (ch) {
    case 0x00: return PcKey{0x03, 0x00};  // Ctrl+2
    case 0x08: return PcKey{0x0E, 0x08};  // Backspace
    case 0x09: return PcKey{0x0F, 0x09};  // Tab
    case 0x0A: return PcKey{0x1C, 0x0A};  // Ctrl+Enter
    case 0x0D: return PcKey{0x1C, 0x0D};  // Enter
    case 0x1B: return PcKey{0x01, 0x1B};  // Esc
    case 0x1C: return PcKey{0x2B, 0x1C};  // Ctrl+Backslash
    case 0x1D: return PcKey{0x1B, 0x1D};  // Ctrl+]
    case 0x1E: return PcKey{0x07, 0x1E};  // Ctrl+6
    case 0x1F: return PcKey{0x0C, 0x1F};  // Ctrl+-
    case 0x7F: return PcKey{0x0E, 0x7F};  // Ctrl+Backspace
    default: break;
    }
    if (ch < 0x20) return PcKey{printable_scan[(ch + '`') - 0x20], ch};  // Ctrl+letter
    return PcKey{0x00, ch};  // above 7Fh: no key, as Alt+keypad entry gives it
}

std::optional<PcKey> key_by_name(std::string_view name) {
    Modifier mod = Modifier::none;
    std::string n = lower(name);
    struct Prefix { const char* text; Modifier mod; };
    static constexpr Prefix prefixes[] = {
        {"shift+", Modifier::shift}, {"ctrl+", Modifier::ctrl}, {"alt+", Modifier::alt}};
    for (const Prefix& p : prefixes) {
        std::string_view t = p.text;
        if (n.size() > t.size() && n.compare(0, t.size(), t) == 0) {
            mod = p.mod;
            n.erase(0, t.size());
            name.remove_prefix(t.size());
            break;
        }
    }
    // Ctrl+Break: the BIOS stores 0000h for it (and raises 1Bh).
    if (mod == Modifier::ctrl && n == "break") return PcKey{0, 0};
    for (const Special& s : specials) {
        if (n != s.name) continue;
        uint16_t code = mod == Modifier::none    ? s.plain
                        : mod == Modifier::shift ? s.shift
                        : mod == Modifier::ctrl  ? s.ctrl
                                                 : s.alt;
        if (code == 0) return std::nullopt;
        return split(code);
    }
    // A single character names its own key; case matters only without a modifier.
    if (name.size() == 1 && static_cast<unsigned char>(name[0]) >= 0x20 &&
        static_cast<unsigned char>(name[0]) < 0x7F)
        return character_key(name[0], mod);
    return std::nullopt;
}
