// The headless host: scripted input, a virtual clock, and read-back of the
// screen, the printers and the speaker. Tests drive the PC through it; any
// program runs on it with QUORVEX_HOST=headless and QUORVEX_SCRIPT.
#pragma once

#ifndef __cplusplus
#error "this header is C++ only; a C program needs only quorvex.h (the PC boots from the QUORVEX_* settings)"
#endif

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"
#include "settings.h"

// One tone the speaker sounded, on the virtual clock.
struct ToneRecord {
    int64_t start_ms;   // when the speaker went on
    int64_t length_ms;  // -1 while the speaker is still on
    double hz;          // timer channel 2 frequency
};

class HeadlessHost;

// The exit status of a headless run that ended with script steps left,
// when its settings ask for one (QUORVEX_SCRIPT_LEFT=fail).
inline constexpr int steps_left_status = 4;

// Boots (or reboots) the PC with these settings on a fresh headless host and
// returns it. Memory, devices and the clock start anew; the library's own
// globals are not touched. Fds 1 and 2 stay the caller's own unless
// settings.standard_output is StdoutKind::console (a reboot without it
// gives them back).
HeadlessHost& pc_boot_headless(const PcSettings& settings = {});

// The headless host: the script of input steps, the virtual clock and the
// read-back of the screen, the printers and the speaker.
class HeadlessHost : public Host {
public:
    // --- Script: queued in order, consumed as the program reads input. ---

    // A key stroke with its scan code and character.
    void key(uint8_t scan, uint8_t ch);
    // The modifier and lock keys change, as a terminal reporting them gives
    // it: the new bytes 17h, 18h and 96h (see InputEvent::Kind::shift).
    void shift_state(uint8_t byte17, uint8_t byte18, uint8_t byte96 = 0);
    // Each byte of the text as the key a US keyboard would send for it
    // (code page 437 bytes above 7Fh get scan code 0).
    void type(std::string_view text);
    // Named keys: "Enter", "Esc", "Up", "F1", "Alt+F3", ... (see script syntax).
    void press_key(std::string_view name);
    // The mouse moves to the 1-based cell (col, row), buttons as they are.
    void move(int col, int row);
    // A button (0 left, 1 right, 2 middle) goes down / up at the current position.
    void button_down(int button);
    void button_up(int button);
    // move, button_down, button_up.
    void click(int col, int row, int button = 0);
    // The next step is due ms milliseconds of the program's time later
    // (see now_ms for how the program's time passes).
    void wait(int64_t ms);
    // Runs `check` when the program first asks for input after every step
    // before it has been delivered: the screen is as the program left it.
    void checkpoint(std::function<void()> check);
    // Parses script text (the QUORVEX_SCRIPT file format). Throws
    // std::runtime_error naming the line number of a malformed line.
    void load_script(std::string_view text, std::string_view source_name = "script");
    // True when every scripted step has been delivered.
    bool script_done() const;
    // The steps not yet delivered, waits not counted; *first_where (when
    // given and some are left) gets the FILE:LINE of the first (empty for a
    // step queued by a call rather than a script line).
    size_t steps_left(std::string* first_where = nullptr) const;
    // Steps queued from now on come from this script line (FILE:LINE; empty:
    // from calls), which the steps-left report and the time bound's message name.
    void queue_from(std::string_view where);

    // --- Stopping the run. ---

    // Ends the run: the script ran out while the program waits or polls
    // (status 3), or a step could not do its work (status 2). The message
    // goes to standard error and the process exits with the status, unless
    // a stop handler is set: that is called instead, and when it returns the
    // process exits all the same.
    [[noreturn]] void stop(int status, const std::string& message);
    // Sets the stop handler (empty: none). A handler that throws lets an
    // in-process caller, such as a fuzzer, leave the run and boot anew.
    void set_stop_handler(std::function<void(int status, const std::string& message)> handler);

    // --- Read-back. Columns and rows are 1-based. ---
    uint8_t char_at(int col, int row) const;  // the character byte of the cell, 0 off screen
    uint8_t attr_at(int col, int row) const;  // its attribute byte, 0 off screen
    // The characters of a row as UTF-8 (code page 437 glyphs), all columns.
    std::string row_text(int row) const;
    // Every row, each followed by a newline.
    std::string screen_text() const;
    int cursor_col() const;  // 1-based, as the BIOS holds it (may lie off screen)
    int cursor_row() const;

    const std::vector<ToneRecord>& tones() const;  // every tone so far, in order
    // The tones so far as the lines QUORVEX_TONE_LOG gets (tone_log.h):
    // "START LENGTH HZ", the start counted from the PC's start.
    std::string tone_log() const;
    // Bytes written to printer 0-2 (headless printers record, whatever else
    // they do): the latest, at least 1 MiB and at most 2 MiB of them.
    const std::vector<uint8_t>& printer_bytes(int printer) const;
    // The status the printer answers for its next bytes, one per byte sent;
    // when the list runs out it answers `then` (90h: ready).
    void printer_statuses(int printer, std::vector<uint8_t> statuses, uint8_t then = 0x90);

    // The virtual clock, milliseconds since 1970. It moves as the program's
    // time passes: a wait (a delay, a blocking read of the keys) moves it
    // to its end or to the next step due; a clock read costs 1 ms, except
    // the first one after a wait; an empty poll costs nothing, except that
    // the second of two polls in a row without a clock read between jumps
    // to the next step due (such a program cannot tell the time); a program
    // that has hooked the timer's interrupt moves it by the processor time
    // it computes without calling the PC (program_computed).
    int64_t now_ms() const;
    void set_clock_ms(int64_t ms);   // sets the virtual clock; scripted waits count from there

    // --- Host interface. ---
    int boot_cols() override;
    int boot_rows() override;
    bool next_event(InputEvent& event) override;
    void wait_for_input(const char* what, int64_t deadline_ms) override;
    void idle(const char* what) override;
    int64_t clock_ms() override;
    int64_t clock_peek_ms() override { return now_ms(); }
    void program_computed(int64_t ms) override;
    void present(const VideoFrame& frame, bool flush) override;
    void speaker(bool on, double hz) override;
    [[noreturn]] void restart() override;
    void shutdown(const VideoFrame& last_frame) override;
    int shutdown_status() const override;
    bool unwatched() const override { return true; }
    std::optional<uint8_t> printer_sent(int port, uint8_t byte) override;
    std::optional<uint8_t> printer_status(int port) override;

    // Implementation state lives behind this pointer.
    struct State;
    explicit HeadlessHost(const PcSettings& settings);
    ~HeadlessHost() override;

private:
    // At the end: the steps left are named on standard error, and with
    // QUORVEX_SCRIPT_LEFT=fail the run ends with steps_left_status.
    void report_steps_left();
    State* state_;
};
