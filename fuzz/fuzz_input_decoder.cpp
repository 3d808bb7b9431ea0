// libFuzzer target for the terminal input decoder. Any byte string must
// decode without a fault, cut into reads anywhere it must give the same
// events as in one read, and the events must lie in their ranges.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "terminal_input.h"

namespace {

bool same(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.scan == b.scan && a.ch == b.ch && a.shift == b.shift && a.col == b.col &&
           a.row == b.row && a.buttons == b.buttons && a.shift2 == b.shift2 && a.shift3 == b.shift3;
}

void check_ranges(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::mouse) {
            if (e.col < 0 || e.row < 0 || e.buttons > 7) std::abort();
        } else if (e.kind == InputEvent::Kind::key) {
            if (e.shift & 0xF0) std::abort();  // only Shift, Ctrl, Alt bits
        } else if (e.kind == InputEvent::Kind::shift) {
            // Bytes 17h, 18h and 96h: only the bits of modifier and lock keys.
            if ((e.shift & ~0x6F) || (e.shift2 & ~0x63) || (e.shift3 & ~0x0C)) std::abort();
        } else {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t cut = data[0] % size;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t at = std::min(cut, bytes.size());

    TerminalInputDecoder whole;
    std::vector<InputEvent> a;
    whole.feed(bytes, 0, a);

    TerminalInputDecoder pieces;
    std::vector<InputEvent> b;
    pieces.feed(bytes.substr(0, at), 0, b);
    pieces.feed(bytes.substr(at), 0, b);

    if (a.size() != b.size()) std::abort();
    for (size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) std::abort();
    }
    if (whole.deadline_ms() != pieces.deadline_ms()) std::abort();
    check_ranges(a);

    // Settling what is held back leaves the decoder at rest.
    whole.expire(whole.deadline_ms() < 0 ? 0 : whole.deadline_ms(), a);
    if (whole.deadline_ms() != -1) std::abort();
    check_ranges(a);

    // Reads with waits in between: short chunks, each followed by a clock
    // step taken from the data, with expiry whenever it is due.
    TerminalInputDecoder timed;
    std::vector<InputEvent> c;
    int64_t now = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t len = 1 + uint8_t(bytes[i]) % 7;
        std::string_view chunk = bytes.substr(i, len);
        i += chunk.size();
        timed.feed(chunk, now, c);
        int64_t d = timed.deadline_ms();
        if (d >= 0 && d < now) std::abort();
        now += uint8_t(chunk.back()) % 64;
        timed.expire(now, c);
    }
    check_ranges(c);
    return 0;
}
