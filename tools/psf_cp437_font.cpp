// Tool: reads Linux console fonts (PSF 1 or 2, gzip-compressed or not)
// that carry a Unicode table and writes a C++ source holding the 8 x 16
// glyphs of the 256 code page 437 bytes (8 x 8 or 8 x 14 when the output's
// name says 8x8 or 8x14, from fonts of that height). Its output is kept in the tree as
// platform/host/cp437_font_8x16.cpp (the fonts' licence beside it), so that
// a build needs no console fonts; `cmake --build build --target
// cp437_font_source` writes it again where the fonts are installed. Each byte takes its glyph from the
// first font that has the byte's code point; the fonts are given in order of
// preference. A byte that no font covers is an error: the picture would show
// a wrong character.
//
//   psf_cp437_font OUTPUT.cpp FONT.psf.gz [FONT.psf.gz ...]
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cp437.h"
#include "cp437_font.h"

namespace {

int wanted_height = 16;  // the glyphs' height: from the output file's name

struct Font {
    std::string path;
    int height = 0;
    std::vector<std::vector<uint8_t>> glyphs;  // 8 pixels wide, one byte per scan line
    std::map<char32_t, size_t> glyph_of;       // code point -> first glyph that shows it
};

bool read_all(const std::string& path, std::vector<uint8_t>& out) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = n == 0;
    gzclose(f);
    return ok;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}

// Decodes one UTF-8 sequence at d[at]; returns its length, 0 when malformed.
size_t utf8_at(const std::vector<uint8_t>& d, size_t at, char32_t& cp) {
    uint8_t b = d[at];
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || at + len > d.size()) return 0;
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (d[at + k] & 0x3F);
    return len;
}

// Parses a PSF font; returns an empty string or what is wrong with it.
std::string load(const std::string& path, Font& font) {
    std::vector<uint8_t> d;
    if (!read_all(path, d)) return "cannot read it";
    font.path = path;
    size_t count = 0, bytes = 0, at = 0;
    bool table = false, psf2 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        count = (d[2] & 1) ? 512 : 256;
        table = d[2] & 6;
        bytes = d[3];
        font.height = d[3];
        at = 4;
        if (font.height != wanted_height) return "glyphs are not 8 x " + std::to_string(wanted_height);
    } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572) {
        psf2 = true;
        at = le32(d, 8);
        table = le32(d, 12) & 1;
        count = le32(d, 16);
        bytes = le32(d, 20);
        font.height = int(le32(d, 24));
        if (le32(d, 28) != 8 || font.height != wanted_height) return "glyphs are not 8 x " + std::to_string(wanted_height);
    } else {
        return "not a PSF font";
    }
    if (!table) return "it has no Unicode table";
    if (d.size() < at + count * bytes) return "it is cut short";
    for (size_t i = 0; i < count; ++i)
        font.glyphs.emplace_back(d.begin() + long(at + i * bytes), d.begin() + long(at + (i + 1) * bytes));
    at += count * bytes;
    // The table: per glyph, single code points, then optional sequences
    // (which name combined characters and are skipped), then a terminator.
    for (size_t g = 0; g < count; ++g) {
        bool in_sequence = false;
        for (;;) {
            char32_t cp;
            if (psf2) {
                if (at >= d.size()) return "its Unicode table is cut short";
                if (d[at] == 0xFF) { ++at; break; }
                if (d[at] == 0xFE) { ++at; in_sequence = true; continue; }
                size_t len = utf8_at(d, at, cp);
                if (len == 0) return "its Unicode table is malformed";
                at += len;
            } else {
                if (at + 2 > d.size()) return "its Unicode table is cut short";
                cp = char32_t(d[at] | d[at + 1] << 8);
                at += 2;
                if (cp == 0xFFFF) break;
                if (cp == 0xFFFE) { in_sequence = true; continue; }
            }
            if (!in_sequence) font.glyph_of.emplace(cp, g);
        }
    }
    return "";
}

// Code points whose glyph stands in when no font has the exact one: the
// solid pointers ► and ◄ are drawn like the wide triangles ▶ and ◀.
char32_t stand_in(char32_t cp) {
    switch (cp) {
    case 0x25BA: return 0x25B6;
    case 0x25C4: return 0x25C0;
    default: return 0;
    }
}

const std::vector<uint8_t>* find_glyph(const std::vector<Font>& fonts, char32_t cp) {
    for (const Font& f : fonts) {
        auto it = f.glyph_of.find(cp);
        if (it != f.glyph_of.end()) return &f.glyphs[it->second];
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: psf_cp437_font OUTPUT.cpp FONT.psf.gz [FONT.psf.gz ...]\n");
        return 2;
    }
    const std::string output = argv[1];
    if (output.find("8x8") != std::string::npos) wanted_height = 8;
    if (output.find("8x14") != std::string::npos) wanted_height = 14;
    const std::string array = "cp437_font_8x" + std::to_string(wanted_height);
    std::vector<Font> fonts;
    for (int i = 2; i < argc; ++i) {
        Font f;
        std::string problem = load(argv[i], f);
        if (!problem.empty()) {
            std::fprintf(stderr, "psf_cp437_font: %s: %s\n", argv[i], problem.c_str());
            return 1;
        }
        fonts.push_back(std::move(f));
    }
    // The fonts by their file names only: the source says the same wherever
    // the fonts were installed.
    std::string out =
        "// Generated by tools/psf_cp437_font.cpp from the Linux console fonts\n// ";
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        name = name.substr(name.find_last_of('/') + 1);
        out += std::string(i > 2 ? ", " : "") + name;
    }
    out += "\n// of console-setup; their licence is in cp437_font_8x16.LICENSE.\n#include \"cp437_font.h\"\n\nconst uint8_t " +
           array + "[256][" + std::to_string(wanted_height) + "] = {\n";
    for (int b = 0; b < 256; ++b) {
        char32_t cp = cp437_to_unicode(uint8_t(b));
        const std::vector<uint8_t>* g = find_glyph(fonts, cp);
        if (!g && stand_in(cp)) g = find_glyph(fonts, stand_in(cp));
        // The 8 x 8 and 8 x 14 console fonts lack a few glyphs (the peseta
        // sign): those come from the PC's 8 x 16 glyph, its lines paired
        // (8 x 8) or its first and last line left out (8 x 14).
        std::vector<uint8_t> derived;
        if (!g && wanted_height < 16) {
            for (int line = 0; line < wanted_height; ++line)
                derived.push_back(wanted_height == 8
                                      ? uint8_t(cp437_font_8x16[b][2 * line] | cp437_font_8x16[b][2 * line + 1])
                                      : cp437_font_8x16[b][line + 1]);
            g = &derived;
        }
        if (!g) {
            std::fprintf(stderr, "psf_cp437_font: no font has a glyph for byte %02Xh (U+%04X)\n", b, unsigned(cp));
            return 1;
        }
        out += "    {";
        for (int line = 0; line < wanted_height; ++line) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X,", (*g)[size_t(line)]);
            out += hex;
        }
        char comment[16];
        std::snprintf(comment, sizeof comment, "},  // %02X\n", b);
        out += comment;
    }
    out += "};\n";
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out;
    if (!file) {
        std::fprintf(stderr, "psf_cp437_font: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
