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

// An answer of the terminal to one of the host's queries.
struct TerminalAnswer {
    enum class Kind : uint8_t {
        dec_mode,           // DECRPM: mode, value 0 unknown, 1 set, 2 reset, 3/4 permanently set/reset
        modify_other_keys,  // XTQMODKEYS: value is the modifyOtherKeys level
        device_attributes,  // primary device attributes: the last answer to a batch of queries
    };
    Kind kind = Kind::device_attributes;
    int mode = 0;
    int value = 0;
    bool sixel = false;  // device attributes: one of them is 4, sixel graphics
};

class TerminalInputDecoder {
public:
    // How long a lone Esc is held back to see whether a sequence follows it.
    static constexpr int64_t esc_wait_ms = 25;
    // How long a sequence cut after its introducer waits for its remainder.
    static constexpr int64_t sequence_wait_ms = 100;
    // Ctrl+\ pressed this many times in a row asks the host to end the program.
    static constexpr int escape_presses = 3;
    // How long a bracketed paste may pause before it counts as ended.
    static constexpr int64_t paste_wait_ms = 1000;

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

    // True once after the terminal answered the kitty keyboard protocol
    // query ("CSI ? flags u"): it can report every key with its press and
    // release. From then on the decoder follows the modifier and lock keys
    // the reports name and puts out a shift event whenever they change.
    // True while the kitty protocol's reports show a key held down that has
    // not been let go (the modifiers included).
    bool keys_held() const { return held_ != 0 || pressed_count_ > 0; }

    // The host asked whether the terminal shows kitty's graphics protocol
    // (an APC query); until the device attributes come, ESC _ starts the
    // answer (APC ... ESC \) rather than the key Alt+_.
    void expect_graphics_answer() { apc_expected_ = true; }
    // True when the terminal answered that query with OK.
    bool kitty_graphics() const { return kitty_graphics_; }

    bool take_kitty_answer() {
        bool answered = kitty_answered_;
        kitty_answered_ = false;
        return answered;
    }

    // The terminal's answers to the host's queries that arrived since the
    // last call, in order (they give no key): DECRPM "CSI ? mode ; state $ y",
    // XTQMODKEYS "CSI > 4 ; level m" and primary device attributes "CSI ? ... c".
    std::vector<TerminalAnswer> take_answers() {
        std::vector<TerminalAnswer> a;
        a.swap(answers_);
        return a;
    }

    // BS (08h) is Ctrl+Backspace: the terminal's Backspace sends DEL and it
    // reports Ctrl+H in a form of its own (modifyOtherKeys). Off: BS is Backspace.
    void set_bs_is_ctrl_backspace(bool on) { bs_is_ctrl_backspace_ = on; }

private:
    // esc_esc: Esc twice, the second perhaps the start of a sequence that
    // the first (the Meta form of Alt) puts Alt on.
    enum class State : uint8_t { ground, esc, esc_esc, csi, csi_bracket, csi_skip, ss3, x10, utf8, paste, apc, apc_esc };

    void byte(uint8_t b, std::vector<InputEvent>& out);
    void ground(uint8_t b, std::vector<InputEvent>& out);
    void key(InputEvent event, std::vector<InputEvent>& out);
    void dispatch_csi(uint8_t final_byte, std::vector<InputEvent>& out);
    void dispatch_ss3(uint8_t final_byte, std::vector<InputEvent>& out);
    void mouse_report(int code, int col, int row, bool sgr, bool release, std::vector<InputEvent>& out);
    void paste_byte(uint8_t b, std::vector<InputEvent>& out);
    // An APC string ended: kitty's answer to the graphics query sets kitty_graphics_.
    void apc_done();
    void paste_char(char32_t c, std::vector<InputEvent>& out);
    // A key in the kitty protocol's "CSI code:shifted:base ; mods:event ; text u"
    // (0 for a field not given; event 1 press, 2 repeat, 3 release).
    void kitty_key(int code, int shifted, int base, int modifier_param, int event, const char32_t* text,
                   int text_len, std::vector<InputEvent>& out);
    // Brings the held keys and locks in line with a report's modifier field.
    void sync_modifiers(int modifier_param, std::vector<InputEvent>& out);
    // Puts out a shift event when the held keys or locks differ from the last one.
    void report_shift(std::vector<InputEvent>& out);
    // Byte 17h bits 0-3 as the held keys leave them (with the kitty protocol).
    uint8_t live_bits() const;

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

    // Bytes of "Esc [ 2 0 1 ~" matched so far in a paste; -1: the rest of
    // an escape sequence in the text is skipped, -2: one byte is.
    int paste_end_match_ = 0;
    bool paste_cr_ = false;    // the last pasted byte was CR (CR LF is one Enter)
    char32_t paste_cp_ = 0;    // UTF-8 code point being assembled in a paste
    int paste_need_ = 0;
    int paste_len_ = 0;

    bool kitty_answered_ = false;
    bool apc_expected_ = false;   // an APC answer may come (see expect_graphics_answer)
    bool kitty_graphics_ = false;
    std::string apc_;             // the APC string so far (at most 128 bytes kept)
    bool alt_prefix_ = false;   // the sequence being read came after an extra Esc: Alt is held
    bool bs_is_ctrl_backspace_ = false;
    std::vector<TerminalAnswer> answers_;
    bool kitty_ = false;        // the terminal speaks the kitty protocol: follow the modifier keys
    uint8_t held_ = 0;          // modifier keys held: see held_* in the source
    bool caps_lock_ = false;
    bool num_lock_ = false;
    int shift_reported_ = -1;   // the bytes of the last shift event, -1 before the first
    int alt_number_ = -1;       // Alt+keypad digits typed so far, -1 when none
    int pressed_[16] = {};      // keys other than the modifiers pressed and not yet let go
    int pressed_count_ = 0;
    void note_press(int code, bool release);
};
