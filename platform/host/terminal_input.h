// The terminal's input bytes turned into PC keyboard and mouse events.
//
// A terminal sends keys as characters, control characters, UTF-8 and escape
// sequences (xterm, VT220, the Linux console), and mouse reports in the SGR
// (1006) or X10 encoding. The decoder is fed byte chunks as they arrive,
// keeps the state of a sequence cut between two reads, and turns each
// complete piece into the scan code and character the PC keyboard would give,
// or into the mouse cell and buttons. It does no I/O and keeps no clock of
// its own: the caller passes the time, so the decoder is table-testable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"

class TerminalInputDecoder {
public:
    // How long a lone Esc is held back to see whether a sequence follows it.
    static constexpr int64_t esc_wait_ms = 25;
    // How long a sequence cut after its introducer waits for its remainder.
    static constexpr int64_t sequence_wait_ms = 100;
    // Ctrl+\ pressed this many times in a row asks the host to end the program.
    static constexpr int escape_presses = 3;

    // Decodes bytes that arrived at now_ms (any monotonic clock) and appends
    // every event they complete to out, in order. An incomplete piece at the
    // end is kept for the next feed. Never throws; any byte string is valid
    // input (malformed sequences are dropped, what follows them is decoded).
    void feed(std::string_view bytes, int64_t now_ms, std::vector<InputEvent>& out);

    // No byte has come since the last feed and the clock is now now_ms. When
    // the held-back piece has waited long enough it is settled: a lone Esc
    // becomes the Esc key, "Esc [" and "Esc O" become Alt+[ and Alt+O, and any
    // other incomplete sequence is dropped. Appends what it settles to out.
    void expire(int64_t now_ms, std::vector<InputEvent>& out);

    // The clock value at which expire has something to settle, or -1 when
    // nothing is held back.
    int64_t deadline_ms() const;

    // True once Ctrl+\ has arrived escape_presses times with no other key in
    // between (mouse reports do not count). The presses are also delivered
    // as keys; the flag stays set.
    bool escape_requested() const { return backslash_run_ >= escape_presses; }

    // The buttons (bit 0 left, 1 right, 2 middle) as the reports so far leave them.
    uint8_t buttons() const { return buttons_; }

private:
    enum class State : uint8_t { ground, esc, csi, csi_bracket, csi_skip, ss3, x10, utf8 };

    void byte(uint8_t b, std::vector<InputEvent>& out);
    void ground(uint8_t b, std::vector<InputEvent>& out);
    void key(InputEvent event, std::vector<InputEvent>& out);
    void dispatch_csi(uint8_t final_byte, std::vector<InputEvent>& out);
    void dispatch_ss3(uint8_t final_byte, std::vector<InputEvent>& out);
    void mouse_report(int code, int col, int row, bool sgr, bool release, std::vector<InputEvent>& out);

    State state_ = State::ground;
    std::string seq_;         // parameter and intermediate bytes of the sequence being read
    uint8_t x10_[3] = {};     // the three bytes of an X10 mouse report
    int x10_count_ = 0;
    char32_t utf8_cp_ = 0;    // code point being assembled
    int utf8_need_ = 0;       // continuation bytes still missing
    int utf8_len_ = 0;        // length of the whole encoding
    int64_t held_since_ms_ = 0;
    uint8_t buttons_ = 0;
    int backslash_run_ = 0;
};
