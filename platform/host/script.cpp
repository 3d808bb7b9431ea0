// Script files for the headless host, one step per line:
//   key NAME            a named key (Enter, Esc, F1, Alt+F3, Ctrl+C, a, ...)
//   key SCAN CHAR       a key as two hexadecimal bytes (key 48 E0)
//   type TEXT           the rest of the line, UTF-8, as code page 437 keys
//   move COL ROW        the mouse to a 1-based cell
//   down [BUTTON]       a button goes down: left (default), right or middle
//   up [BUTTON]         it goes up
//   click COL ROW [BUTTON]
//   wait MS             MS milliseconds of the program's time pass before the next step
//   dump FILE           the screen text as it is when the program next asks for input
//   png FILE            the screen as a picture, at the same moment
//   tones FILE          the speaker's tones so far (one "START LENGTH HZ" line each), at the same moment
// Blank lines and lines starting with # are ignored. White space is space,
// tab, vertical tab, form feed and carriage return, the same everywhere: a
// line of nothing else is blank, and words are separated by runs of it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cp437.h"
#include "headless.h"
#include "keymap.h"
#include "screen_dump.h"
#include "screen_frame.h"
#include "screen_png.h"

namespace {

struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr std::string_view white_space = " \t\v\f\r";

bool is_white(char c) { return white_space.find(c) != white_space.npos; }

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    size_t at = s.find_first_not_of(white_space);
    while (at != s.npos) {
        size_t end = s.find_first_of(white_space, at);
        out.emplace_back(s.substr(at, end == s.npos ? s.npos : end - at));
        at = end == s.npos ? s.npos : s.find_first_not_of(white_space, end);
    }
    return out;
}

long whole_number(const std::string& s, long lo, long hi, const char* what) {
    size_t used = 0;
    long v = 0;
    try {
        v = std::stol(s, &used, 10);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != s.size() || s.empty() || v < lo || v > hi)
        throw LineError(std::string(what) + " must be a whole number " + std::to_string(lo) + "-" +
                        std::to_string(hi) + ", not '" + s + "'");
    return v;
}

bool hex_byte(const std::string& s, uint8_t& out) {
    if (s.empty() || s.size() > 2) return false;
    unsigned v = 0;
    for (char c : s) {
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        v = v * 16 + unsigned(d);
    }
    out = uint8_t(v);
    return true;
}

int button_number(const std::vector<std::string>& w, size_t at) {
    if (w.size() <= at) return 0;
    if (w.size() > at + 1) throw LineError("too many words after the button");
    if (w[at] == "left") return 0;
    if (w[at] == "right") return 1;
    if (w[at] == "middle") return 2;
    throw LineError("button must be left, right or middle, not '" + w[at] + "'");
}

// UTF-8 text as code page 437 bytes.
std::string to_cp437(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > text.size()) throw LineError("text is not valid UTF-8");
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c >> 6) != 2) throw LineError("text is not valid UTF-8");
            cp = (cp << 6) | (c & 0x3F);
        }
        std::optional<uint8_t> pc = unicode_to_cp437(cp);
        if (!pc) throw LineError("'" + std::string(text.substr(i, len)) + "' has no code page 437 character");
        out.push_back(char(*pc));
        i += len;
    }
    return out;
}

// Runs one step line; `where` (FILE:LINE) names it in messages given later.
// The file named after the step word: the rest of the line without the
// white space around it (a name may hold spaces inside).
std::string file_argument(std::string_view line, std::string_view step) {
    std::string_view rest = line.substr(line.find(step) + step.size());
    const size_t first = rest.find_first_not_of(white_space);
    if (first == rest.npos) throw LineError("expected " + std::string(step) + " FILE");
    const size_t last = rest.find_last_not_of(white_space);
    return std::string(rest.substr(first, last + 1 - first));
}

void run_line(HeadlessHost& host, std::string_view line, std::string_view where) {
    std::vector<std::string> w = words(line);
    const std::string& step = w[0];
    auto expect = [&](size_t lo, size_t hi, const char* usage) {
        if (w.size() < lo + 1 || w.size() > hi + 1) throw LineError(std::string("expected ") + usage);
    };
    if (step == "key") {
        expect(1, 2, "key NAME or key SCAN CHAR (hexadecimal)");
        if (w.size() == 3) {
            uint8_t scan, ch;
            if (!hex_byte(w[1], scan) || !hex_byte(w[2], ch))
                throw LineError("key SCAN CHAR takes two hexadecimal bytes");
            host.key(scan, ch);
        } else {
            std::optional<PcKey> k = key_by_name(w[1]);
            if (!k) throw LineError("unknown key name '" + w[1] + "'");
            host.key(k->scan, k->ch);
        }
    } else if (step == "type") {
        size_t at = line.find("type") + 4;
        if (at >= line.size() || !is_white(line[at]))
            throw LineError("expected type TEXT");
        host.type(to_cp437(line.substr(at + 1)));
    } else if (step == "move") {
        expect(2, 2, "move COL ROW");
        host.move(int(whole_number(w[1], 1, 80, "COL")), int(whole_number(w[2], 1, 50, "ROW")));
    } else if (step == "down" || step == "up") {
        expect(0, 1, "down|up [left|right|middle]");
        int b = button_number(w, 1);
        if (step == "down") host.button_down(b);
        else host.button_up(b);
    } else if (step == "click") {
        expect(2, 3, "click COL ROW [left|right|middle]");
        host.click(int(whole_number(w[1], 1, 80, "COL")), int(whole_number(w[2], 1, 50, "ROW")),
                   button_number(w, 3));
    } else if (step == "wait") {
        expect(1, 1, "wait MS");
        host.wait(whole_number(w[1], 0, 100000000, "MS"));
    } else if (step == "dump") {
        std::string file = file_argument(line, "dump");
        HeadlessHost* h = &host;
        host.checkpoint([h, file, where = std::string(where)] {
            const std::string problem = write_screen_dump(h->screen_text(), file);
            if (!problem.empty()) h->stop(2, where + ": the dump step cannot write " + file + ": " + problem);
        });
    } else if (step == "png") {
        std::string file = file_argument(line, "png");
        if (!screen_png_supported())
            throw LineError("png cannot be used: this build draws no screen pictures");
        HeadlessHost* h = &host;
        host.checkpoint([h, file, where = std::string(where)] {
            std::string problem = write_screen_png(current_frame(), file);
            if (!problem.empty()) h->stop(2, where + ": the png step: " + problem);
        });
    } else if (step == "tones") {
        std::string file = file_argument(line, "tones");
        HeadlessHost* h = &host;
        host.checkpoint([h, file, where = std::string(where)] {
            const std::string problem = write_screen_dump(h->tone_log(), file);
            if (!problem.empty()) h->stop(2, where + ": the tones step cannot write " + file + ": " + problem);
        });
    } else {
        throw LineError("unknown step '" + step +
                        "' (key, type, move, down, up, click, wait, dump, png or tones)");
    }
}

// Runs every step line of the text on `host`; throws naming the first malformed line.
void run_script(HeadlessHost& host, std::string_view text, std::string_view source_name) {
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == text.npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // Every carriage return at the end goes: a CRLF file converted to
        // CRLF once more ends its lines in \r\r, and a typed text must not
        // gain Enter keys from them.
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(white_space);
        if (first == line.npos || line[first] == '#') continue;
        line.remove_prefix(first);
        const std::string where = std::string(source_name) + ":" + std::to_string(number);
        host.queue_from(where);
        try {
            run_line(host, line, where);
        } catch (const LineError& e) {
            host.queue_from("");
            throw std::runtime_error(where + ": " + e.what());
        }
        host.queue_from("");
    }
}

}  // namespace

void HeadlessHost::load_script(std::string_view text, std::string_view source_name) {
    // A script with a malformed line queues nothing: it is checked on a
    // scratch host first.
    {
        PcSettings unbounded;
        unbounded.headless_timeout_s = 0;  // it never runs: no watch for it
        HeadlessHost scratch{unbounded};
        run_script(scratch, text, source_name);
    }
    run_script(*this, text, source_name);
    queue_from("");
}
