// The headless host: input from a script of steps, a virtual clock, and a
// record of the screen, the printers and the speaker for tests to read.
#include "headless.h"
#include "headless_timeout.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <sys/time.h>
#include <unistd.h>

#include "cp437.h"
#include "dos_console_output.h"
#include "keymap.h"
#include "pc.h"
#include "pc_report.h"
#include "screen_frame.h"
#include "graphics_dump.h"
#include "screen_dump.h"
#include "screen_png.h"
#include "tone_log.h"

namespace {

// After the script has run out, this many polls in a row that found nothing
// end the program: it would otherwise poll for ever.
constexpr long empty_poll_limit = 10000;
// The bytes a printer's record keeps (the latest ones): enough for any test
// to read, bounded for a program that prints for hours.
constexpr size_t printer_record_limit = 1 << 20;

int64_t real_time_ms() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return int64_t(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

struct Step {
    enum class Kind { key, mouse, shift, wait, check };
    explicit Step(Kind k) : kind(k) {}
    Kind kind;
    uint8_t scan = 0, ch = 0;
    uint8_t shift = 0, shift2 = 0, shift3 = 0;  // shift: bytes 17h, 18h, 96h
    int col = 0, row = 0;  // mouse: 0-based cell
    uint8_t buttons = 0;
    int64_t ms = 0;
    std::function<void()> check;
    std::string where;  // FILE:LINE of a script line, empty for a step queued by a call
};

std::string render(const VideoFrame& f) {
    if (f.graphics) return graphics_dump_text(*f.graphics);
    std::string out;
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.cols; ++c) out += cp437_to_utf8(f.cells[(r * f.stride + c) * 2]);
        out += '\n';
    }
    return out;
}

}  // namespace

struct HeadlessHost::State {
    explicit State(const PcSettings& s) : settings(s), timeout(s.headless_timeout_s) {}
    PcSettings settings;
    std::deque<Step> steps;
    HeadlessTimeout timeout;

    int64_t now = 0;
    int64_t start = 0;         // the clock when the PC started: tones count from here
    int64_t step_base = 0;     // when the step at the head of the script became due
    bool wait_started = false;
    int64_t wait_until = 0;
    uint64_t serial = 0;            // interrupt points so far (one present each)
    uint64_t delivered_serial = 0;  // the interrupt point that delivered the last step
    long empty_polls = 0;
    // The program's own time: a clock read costs 1 ms, except the first one
    // after a wait (it sees the time the wait ended). Empty polls cost
    // nothing while the program looks at the clock between them; a program
    // that polls twice in a row without looking cannot tell how long it
    // waited, so its poll jumps the clock to the next step.
    bool just_waited = false;
    bool read_since_poll = false;
    long blind_polls = 0;  // empty polls in a row without a clock read between
    std::string queuing_where;  // the script line whose steps are being queued
    std::function<void(int, const std::string&)> stop_handler;
    int shutdown_status = 0;  // 2 when the screen dump could not be written

    // Where the mouse is and what it holds once the queued steps have run.
    int queued_col = 40, queued_row = 12;
    uint8_t queued_buttons = 0;

    std::vector<ToneRecord> tones;
    std::array<std::vector<uint8_t>, 3> printed;
    std::array<bool, 3> scripted{};
    std::array<std::deque<uint8_t>, 3> statuses;
    std::array<uint8_t, 3> then{0x90, 0x90, 0x90};

    void push(Step s) {
        s.where = queuing_where;
        steps.push_back(std::move(s));
        timeout.queued(queuing_where);
    }
    // The step at the head of the script is done with.
    void pop() {
        steps.pop_front();
        timeout.reached();
    }

    int64_t due_time() {
        if (!wait_started) {
            wait_until = step_base + steps.front().ms;
            wait_started = true;
        }
        return wait_until;
    }
};

std::optional<uint8_t> HeadlessHost::printer_sent(int port, uint8_t byte) {
    HeadlessHost::State* st = state_;
    if (port < 0 || port > 2) return std::nullopt;
    std::vector<uint8_t>& record = st->printed[port];
    record.push_back(byte);
    // Bounded: the latest bytes are kept (at least printer_record_limit).
    if (record.size() >= 2 * printer_record_limit)
        record.erase(record.begin(), record.end() - std::ptrdiff_t(printer_record_limit));
    if (!st->scripted[port]) return std::nullopt;
    if (st->statuses[port].empty()) return st->then[port];
    uint8_t status = st->statuses[port].front();
    st->statuses[port].pop_front();
    return status;
}

std::optional<uint8_t> HeadlessHost::printer_status(int port) {
    HeadlessHost::State* st = state_;
    if (port < 0 || port > 2 || !st->scripted[port]) return std::nullopt;
    return st->statuses[port].empty() ? st->then[port] : st->statuses[port].front();
}

HeadlessHost::HeadlessHost(const PcSettings& settings) : state_(new State(settings)) {
    state_->now = real_time_ms();
    state_->start = state_->now;
    state_->step_base = state_->now;
    int cols = settings.cols ? settings.cols : 80;
    int rows = settings.rows ? settings.rows : 25;
    state_->queued_col = cols / 2;
    state_->queued_row = rows / 2;
}

HeadlessHost::~HeadlessHost() {
    delete state_;
}

// --- Script. ---

void HeadlessHost::key(uint8_t scan, uint8_t ch) {
    Step s(Step::Kind::key);
    s.scan = scan;
    s.ch = ch;
    state_->push(std::move(s));
}

void HeadlessHost::shift_state(uint8_t byte17, uint8_t byte18, uint8_t byte96) {
    Step s(Step::Kind::shift);
    s.shift = byte17;
    s.shift2 = byte18;
    s.shift3 = byte96;
    state_->push(std::move(s));
}

void HeadlessHost::type(std::string_view text) {
    for (char c : text) {
        PcKey k = key_for_char(static_cast<uint8_t>(c));
        key(k.scan, k.ch);
    }
}

void HeadlessHost::press_key(std::string_view name) {
    std::optional<PcKey> k = key_by_name(name);
    if (!k) throw std::invalid_argument("unknown key name '" + std::string(name) + "'");
    key(k->scan, k->ch);
}

void HeadlessHost::move(int col, int row) {
    state_->queued_col = col - 1;
    state_->queued_row = row - 1;
    Step s(Step::Kind::mouse);
    s.col = state_->queued_col;
    s.row = state_->queued_row;
    s.buttons = state_->queued_buttons;
    state_->push(std::move(s));
}

void HeadlessHost::button_down(int button) {
    if (button < 0 || button > 2) throw std::invalid_argument("mouse button must be 0, 1 or 2");
    state_->queued_buttons = uint8_t(state_->queued_buttons | (1 << button));
    move(state_->queued_col + 1, state_->queued_row + 1);
}

void HeadlessHost::button_up(int button) {
    if (button < 0 || button > 2) throw std::invalid_argument("mouse button must be 0, 1 or 2");
    state_->queued_buttons = uint8_t(state_->queued_buttons & ~(1 << button));
    move(state_->queued_col + 1, state_->queued_row + 1);
}

void HeadlessHost::click(int col, int row, int button) {
    move(col, row);
    button_down(button);
    button_up(button);
}

void HeadlessHost::wait(int64_t ms) {
    Step s(Step::Kind::wait);
    s.ms = ms < 0 ? 0 : ms;
    state_->push(std::move(s));
}

void HeadlessHost::checkpoint(std::function<void()> check) {
    Step s(Step::Kind::check);
    s.check = std::move(check);
    state_->push(std::move(s));
}

bool HeadlessHost::script_done() const { return state_->steps.empty(); }


// --- Stopping the run. ---

void HeadlessHost::stop(int status, const std::string& message) {
    if (state_->stop_handler) {
        // A copy: the handler may boot a new machine, and with it a new host.
        auto handler = state_->stop_handler;
        handler(status, message);
    }
    pc_report("quorvex headless: %s\n", message.c_str());
    std::exit(status);
}

void HeadlessHost::set_stop_handler(std::function<void(int status, const std::string& message)> handler) {
    state_->stop_handler = std::move(handler);
}

// --- Read-back. ---

uint8_t HeadlessHost::char_at(int col, int row) const {
    VideoFrame f = current_frame();
    if (col < 1 || col > f.cols || row < 1 || row > f.rows) return 0;
    return f.cells[((row - 1) * f.stride + (col - 1)) * 2];
}

uint8_t HeadlessHost::attr_at(int col, int row) const {
    VideoFrame f = current_frame();
    if (col < 1 || col > f.cols || row < 1 || row > f.rows) return 0;
    return f.cells[((row - 1) * f.stride + (col - 1)) * 2 + 1];
}

std::string HeadlessHost::row_text(int row) const {
    VideoFrame f = current_frame();
    std::string out;
    if (row < 1 || row > f.rows) return out;
    for (int c = 1; c <= f.cols; ++c) out += cp437_to_utf8(char_at(c, row));
    return out;
}

std::string HeadlessHost::screen_text() const { return render(current_frame()); }

int HeadlessHost::cursor_col() const { return current_frame().cursor_col + 1; }
int HeadlessHost::cursor_row() const { return current_frame().cursor_row + 1; }

const std::vector<ToneRecord>& HeadlessHost::tones() const { return state_->tones; }

const std::vector<uint8_t>& HeadlessHost::printer_bytes(int printer) const {
    static const std::vector<uint8_t> none;
    if (printer < 0 || printer > 2) return none;
    return state_->printed[printer];
}

void HeadlessHost::printer_statuses(int printer, std::vector<uint8_t> statuses, uint8_t then) {
    if (printer < 0 || printer > 2) return;
    state_->scripted[printer] = true;
    state_->statuses[printer].assign(statuses.begin(), statuses.end());
    state_->then[printer] = then;
}

int64_t HeadlessHost::now_ms() const { return state_->now; }

std::string HeadlessHost::tone_log() const { return tone_log_text(state_->tones, state_->start, state_->now); }

void HeadlessHost::set_clock_ms(int64_t ms) {
    state_->now = ms;
    state_->start = ms;
    state_->step_base = ms;
    state_->wait_started = false;
    state_->just_waited = false;
}

void HeadlessHost::queue_from(std::string_view where) { state_->queuing_where = std::string(where); }

size_t HeadlessHost::steps_left(std::string* first_where) const {
    size_t left = 0;
    for (const Step& s : state_->steps) {
        if (s.kind == Step::Kind::wait) continue;  // a wait left over loses nothing
        if (left++ == 0 && first_where) *first_where = s.where;
    }
    return left;
}

// --- Host interface. ---

int HeadlessHost::boot_cols() { return state_->settings.cols ? state_->settings.cols : 80; }
int HeadlessHost::boot_rows() { return state_->settings.rows ? state_->settings.rows : 25; }

bool HeadlessHost::next_event(InputEvent& event) {
    State& st = *state_;
    while (!st.steps.empty()) {
        Step& s = st.steps.front();
        switch (s.kind) {
        case Step::Kind::wait:
            if (st.now < st.due_time()) return false;
            st.step_base = st.wait_until;
            st.wait_started = false;
            st.pop();
            continue;
        case Step::Kind::check: {
            // Due once the program has come back for input after the last delivery.
            if (st.serial <= st.delivered_serial) return false;
            std::function<void()> check = std::move(s.check);
            st.pop();
            st.step_base = st.now;
            check();
            continue;
        }
        case Step::Kind::key:
            event = InputEvent{};
            event.kind = InputEvent::Kind::key;
            event.scan = s.scan;
            event.ch = s.ch;
            break;
        case Step::Kind::shift:
            event = InputEvent{};
            event.kind = InputEvent::Kind::shift;
            event.shift = s.shift;
            event.shift2 = s.shift2;
            event.shift3 = s.shift3;
            break;
        case Step::Kind::mouse:
            event = InputEvent{};
            event.kind = InputEvent::Kind::mouse;
            event.col = int16_t(s.col);
            event.row = int16_t(s.row);
            event.buttons = s.buttons;
            break;
        }
        // Taken off the script before the PC acts on it, so an event routine
        // that reads input itself goes on with the next step.
        st.pop();
        st.delivered_serial = st.serial;
        st.step_base = st.now;
        st.empty_polls = 0;
        return true;
    }
    return false;
}

void HeadlessHost::wait_for_input(const char* what, int64_t deadline_ms) {
    State& st = *state_;
    if (st.steps.empty()) {
        if (deadline_ms >= 0) {
            if (st.now < deadline_ms) st.now = deadline_ms;
            st.just_waited = true;
            return;
        }
        stop(3, std::string("script ended while the program waits for ") + what);
    }
    if (st.steps.front().kind == Step::Kind::wait) {
        int64_t due = st.due_time();
        if (deadline_ms >= 0 && deadline_ms < due) due = deadline_ms;
        if (st.now < due) st.now = due;
        st.just_waited = true;
    } else if (deadline_ms >= 0 && st.now >= deadline_ms) {
        st.just_waited = true;  // the wait is over as it starts
    }
}

void HeadlessHost::idle(const char* what) {
    State& st = *state_;
    st.blind_polls = st.read_since_poll ? 0 : st.blind_polls + 1;
    st.read_since_poll = false;
    if (st.steps.empty()) {
        if (++st.empty_polls >= empty_poll_limit)
            stop(3, std::string("script ended while the program polls for ") + what);
        return;
    }
    if (st.blind_polls >= 2 && st.steps.front().kind == Step::Kind::wait && st.now < st.due_time()) {
        st.now = st.due_time();
        st.just_waited = true;
    }
}

int64_t HeadlessHost::clock_ms() {
    State& st = *state_;
    st.read_since_poll = true;
    if (st.just_waited) {
        st.just_waited = false;
        return st.now;
    }
    return st.now++;
}

void HeadlessHost::program_computed(int64_t ms) {
    // The program's time passes as it computes, as on the PC.
    if (ms > 0) state_->now += ms;
}

void HeadlessHost::present(const VideoFrame&, bool) { ++state_->serial; }

void HeadlessHost::speaker(bool on, double hz) {
    State& st = *state_;
    if (!st.tones.empty() && st.tones.back().length_ms < 0) {
        st.tones.back().length_ms = st.now - st.tones.back().start_ms;
    }
    if (on) st.tones.push_back(ToneRecord{st.now, -1, hz});
}

void HeadlessHost::restart() {
    console_output_release();
    pc_report("quorvex headless: the machine restarted through FFFF:0000\n");
    _exit(pc_restart_status);
}

void HeadlessHost::shutdown(const VideoFrame& last_frame) {
    State& st = *state_;
    if (!st.tones.empty() && st.tones.back().length_ms < 0)
        st.tones.back().length_ms = st.now - st.tones.back().start_ms;
    if (!st.settings.screen_png.empty()) {
        std::string problem = write_screen_png(last_frame, st.settings.screen_png);
        if (!problem.empty()) {
            pc_report("quorvex headless: %s\n", problem.c_str());
            st.shutdown_status = 2;
        }
    }
    if (!st.settings.tone_log.empty()) {
        const std::string problem = write_screen_dump(tone_log(), st.settings.tone_log);
        if (!problem.empty()) {
            pc_report("quorvex headless: QUORVEX_TONE_LOG=%s cannot be written: %s\n", st.settings.tone_log.c_str(),
                      problem.c_str());
            st.shutdown_status = 2;
        }
    }
    if (!st.settings.screen_dump.empty()) {
        const std::string problem = write_screen_dump(render(last_frame), st.settings.screen_dump);
        if (!problem.empty()) {
            pc_report("quorvex headless: QUORVEX_SCREEN_DUMP=%s cannot be written: %s\n",
                      st.settings.screen_dump.c_str(), problem.c_str());
            st.shutdown_status = 2;
        }
    }
    report_steps_left();
}

void HeadlessHost::report_steps_left() {
    State& st = *state_;
    std::string where;
    const size_t left = steps_left(&where);
    if (left == 0) return;
    const char* noun = left == 1 ? "step" : "steps";
    if (where.empty())
        pc_report("quorvex headless: the program ended with %zu script %s left\n", left, noun);
    else
        pc_report("quorvex headless: the program ended with %zu script %s left, from %s on\n", left, noun,
                  where.c_str());
    if (st.settings.script_left == ScriptLeftKind::fail && st.shutdown_status == 0)
        st.shutdown_status = steps_left_status;
}

int HeadlessHost::shutdown_status() const { return state_->shutdown_status; }
