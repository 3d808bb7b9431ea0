// The terminal host: the PC's screen drawn in the terminal, the terminal's
// keys and mouse reports fed to the PC.
//
// A reader thread takes the terminal's bytes as they come, decodes them and
// queues the events, so that input (and the host-level escape, Ctrl+\ three
// times) is seen even while the program computes. A render thread shows
// video memory on its own clock, as a display adapter does: what a program
// writes reaches the terminal while it computes, too. The program's
// presents only wake it, except before the program blocks and when they
// answer input, when the program's thread draws the frame at once. Input
// still reaches the PC only at interrupt points.
#include "terminal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "pc.h"
#include "screen_snapshot.h"
#include "speaker_output.h"
#include "terminal_input.h"
#include "terminal_modes.h"
#include "terminal_output.h"
#include "terminal_view.h"
#include "terminal_signals.h"
#include "terminal_graphics.h"
#include "terminal_kitty.h"
#include "vga_text_renderer.h"
#include "terminal_sixel.h"
#include "terminal_size_notice.h"

namespace {

constexpr int64_t frame_interval_us = 1000000 / 60;
// The render thread looks at video memory once a frame interval while the
// screen changes, and after a second without a change every
// slow_look_us: an idle program costs next to nothing, and a change made
// while the program computes is on the terminal within 50 ms.
constexpr int64_t slow_after_us = 1000000;
constexpr int64_t slow_look_us = 40000;
// While the program's thread rests in the host (waits for input, or rests
// between empty polls) it changes nothing: only another thread of it could,
// so the idle look comes every resting_look_us then.
constexpr int64_t resting_look_us = 200000;
// The first frame waits for the program's first present (its screen drawn
// up to its first interrupt point), or this long for a program that writes
// video memory without calling the PC: a look at once would draw the
// screen half made, and the rest a frame interval later.
constexpr int64_t first_look_us = 20000;
// For this long after the first frame the render thread draws every change
// it is told of at once, as it does an answer to input: a program's first
// screen is often drawn on past its first interrupt point (a status line
// after the first poll), and the rest of it should not wait for the frame
// interval. (The thread takes the changes as they come, not one a poll.)
constexpr int64_t startup_us = 50000;
// An answer to input is held back while more input waits for the program,
// for at most this long after that input came.
constexpr int64_t typeahead_hold_us = 8000;
// A program that polls and finds nothing, with less than idle_busy_gap_us
// of work (processor time of its thread) between the polls, polls at full
// speed for idle_polls_before_rest polls or idle_spin_us, whichever ends
// first (a poll costs what it cost on the PC, so a loop that counts 10,000
// polls as a time-out ends in a moment; the time bounds a slow build), then
// rests in poll() for idle_rest_us on each further empty poll,
// idle_long_rest_us once the polling has gone on for idle_long_after_us
// (an idle program costs next to nothing; a program that watches the timer
// ticks between its polls still sees every tick); input ends the rest at
// once. A program that works between its polls is not slowed down.
constexpr int idle_polls_before_rest = 11000;
constexpr int64_t idle_spin_us = 1000000;
constexpr int64_t idle_busy_gap_us = 2000;
constexpr int64_t idle_rest_us = 10000;
constexpr int64_t idle_long_after_us = 1000000;
constexpr int64_t idle_long_rest_us = 50000;  // under a timer tick (54.9 ms)
constexpr int escape_exit_status = 128 + SIGQUIT;
// Keys waiting for the program beyond this many are dropped, as a full BIOS
// buffer drops them; mouse button and shift changes have a little more room.
constexpr size_t queue_keys_max = 65536;
constexpr size_t queue_slack = 256;

// The keyboard reports asked of the terminal, each ignored where unknown:
// bracketed paste, the keypad's application codes; once the terminal has
// told how it has them, Alt sends Esc (xterm's metaSendsEscape, instead of
// setting the eighth bit) and modifyOtherKeys level 2 (Ctrl, Alt and Shift
// with every key). TerminalModes learns how the terminal had them and
// gives them back so.
constexpr const char* keyboard_setup = "\x1b[?2004h\x1b=";
// The kitty keyboard protocol, asked for where the terminal answers its
// query: every key as an escape code with its press, repeat and release,
// its shifted and US-layout key and its text (flags 1 + 2 + 4 + 8 + 16).
constexpr const char* kitty_push = "\x1b[>31u";
constexpr const char* kitty_pop = "\x1b[<u";
// The query, followed by a primary device attributes request that every
// terminal answers: an answer to the first before the second means the
// protocol is there. Neither answer is waited for while the program runs;
// at the end the terminal is given back once the last one has come (or
// after answers_wait_us), so that none reaches the shell as typed text.
constexpr const char* keyboard_query = "\x1b[?u\x1b[c";
constexpr int64_t answers_wait_us = 100000;
// At the end, the flags are popped once the keys held down have been let go
// (or after this long): a release reported after the pop would reach the
// shell as an escape sequence.
constexpr int64_t release_wait_us = 500000;

int64_t monotonic_us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t monotonic_ms() { return monotonic_us() / 1000; }

// The processor time of the calling thread: the work a program did between
// two polls, which a loaded machine's waits for the processor do not add to.
int64_t thread_cpu_us() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void make_pipe(int fds[2]) {
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("cannot create a pipe for the terminal host: ") +
                                 std::strerror(errno));
    }
}

void drain(int fd) {
    char buf[256];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
}

// The terminal's size, or 0 x 0 when it does not say.
void query_size(int fd, int& cols, int& rows) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0) {
        cols = ws.ws_col;
        rows = ws.ws_row;
    } else {
        cols = rows = 0;
    }
}

// Leaves at once from any thread: the terminal given back, a line on
// standard error, the status.
[[noreturn]] void leave_now(const char* message, int status) {
    terminal_restore_now();  // the real standard error is back with the terminal
    ssize_t ignored = ::write(2, message, std::strlen(message));
    (void)ignored;
    _exit(status);
}

class TerminalHost final : public Host {
public:
    explicit TerminalHost(const PcSettings& settings);
    ~TerminalHost() override;

    int boot_cols() override { return boot_cols_; }
    int boot_rows() override { return boot_rows_; }
    bool next_event(InputEvent& event) override;
    void wait_for_input(const char* what, int64_t deadline_ms) override;
    bool waits_in_real_time() const override { return true; }
    void idle(const char* what) override;
    int64_t clock_ms() override;
    int64_t clock_us() override {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    }
    void present(const VideoFrame& frame, bool flush) override;
    void watch_screen(const ScreenSource& source) override;
    void speaker(bool on, double hz) override;
    [[noreturn]] void restart() override;
    void shutdown(const VideoFrame& last_frame) override;

private:
    void reader_loop();
    void queue_events(const std::vector<InputEvent>& events);
    bool queue_empty();
    // Within startup_us of the first frame (any thread).
    bool starting(int64_t now) const {
        const int64_t first = first_frame_us_.load(std::memory_order_relaxed);
        return first != 0 && now - first < startup_us;
    }
    // The render thread: looks at video memory on its own clock and draws
    // what changed (frame pacing and the typeahead hold in here).
    // Copies the screen from video memory (draw_mutex_ held); when it differs
    // from the image, it becomes the image, to be drawn. Returns whether it did.
    bool take_snapshot();
    void render_loop();
    // Wakes the render thread for a look at the screen now.
    void render_hint();
    // Stops the render thread and waits for it; nothing when none runs.
    void render_stop();
    // The following four run with draw_mutex_ held.
    // Takes in a resize or a return from suspension: the terminal must be
    // drawn anew. Returns true when it must.
    bool take_terminal_changes();
    // Draws image_, which was taken at taken_us.
    void draw(int64_t taken_us);
    // A graphics mode's frame into out_ (draw_mutex_ held).
    void draw_graphics();
    // Where the picture lies: from 0-based terminal row `top`, over cols x rows cells.
    void place_picture(int top, int cols, int rows) {
        picture_top_.store(top);
        picture_cols_.store(cols);
        picture_rows_.store(rows);
    }
    // A mouse event's point in the picture, while a graphics mode is shown.
    void picture_point(InputEvent& e) const;
    void write_out(const std::string& bytes);
    // Draws image_ when it is due: the frame interval has passed since
    // the last frame, or force.
    void draw_if_due(bool force);
    // Sleeps until the reader thread or a signal pokes the wake pipe, or
    // timeout_us (-1: no limit) has passed.
    void rest(int64_t timeout_us);
    std::string restore_string() const;
    // The bytes that put the terminal into the program's modes (also on the
    // return from suspension, followed there by the kitty push if pushed).
    std::string setup_string() const;
    // The terminal answered the kitty keyboard query: ask for its reports.
    void take_keyboard_answer();
    // With the kitty flags pushed: waits (at most release_wait_us) until the
    // keys held down have been let go, so that no release reaches the shell.
    void wait_for_key_releases();
    // Waits (at most answers_wait_us) until the terminal has answered every
    // query, the reader thread consuming the answers, and takes the restore
    // bytes they call for.
    void wait_for_answers();
    // The terminal answered queries about its modes: new restore bytes,
    // and the setup that waited for the answers.
    void take_mode_answers();
    // The bytes written on the return from a suspension after the setup:
    // the later setup done so far and the kitty push.
    std::string resume_string() const;
    // The 1-based terminal row after which the shell goes on: the PC
    // cursor's row when the PC's screen fills the terminal, else the last
    // row drawn.
    int exit_row() const;
    void finish();

    int in_fd_ = -1;   // the terminal's keys and modes (a copy of fd 0, or /dev/tty)
    int out_fd_ = -1;  // the terminal's screen (a copy of fd 1, or /dev/tty)
    bool alt_screen_ = false;
    termios original_{};
    termios raw_{};
    TerminalCaps caps_;
    int boot_cols_ = 80;
    int boot_rows_ = 25;
    // The bell or the sound card (after the draw mutex: its bell draws).

    // Drawing, from the render thread or (before the program blocks, and
    // at the end) from the program's thread: everything up to the
    // statistics below is guarded by draw_mutex_.
    std::mutex draw_mutex_;
    TerminalRenderer renderer_;
    ScreenImage image_;   // the screen as last taken (snapshot or present)
    ScreenImage view_;    // image_ as the terminal shows it (terminal_view)
    // The screen last drawn was a 40-column one: a terminal column is half a cell.
    std::atomic<bool> shown_wide_{false};
    ScreenImage scratch_;  // the render thread's next snapshot
    bool have_image_ = false;
    bool dirty_ = false;  // image_ holds a frame not yet drawn
    int64_t next_frame_us_ = 0;
    int term_cols_ = 80;
    int term_rows_ = 25;
    std::string out_;
    bool output_broken_ = false;

    // The render thread and what wakes it. source_ is set before the thread
    // starts and cleared after it has ended.
    ScreenSource source_;
    std::thread render_;
    std::mutex render_mutex_;
    std::condition_variable render_cv_;
    bool render_hinted_ = false;  // under render_mutex_
    bool render_stopping_ = false;

    // The program's thread only: the frame it presented last.
    ScreenImage presented_;
    bool have_presented_ = false;
    int idle_streak_ = 0;
    int64_t last_idle_us_ = 0;  // the thread's processor time when the program last came back from idle()
    int64_t idle_streak_start_us_ = 0;  // when the current run of empty polls began
    // An event went to the PC after the last present: what it set off (a
    // mouse event routine) may have changed the screen since.
    std::atomic<bool> delivered_since_present_{false};  // read by a wait without the PC lock
    int restore_row_ = 0;  // exit_row() as the restore string has it
    // A terminal smaller than the PC's screen, said once on standard error
    // when the terminal is given back (the first such notice is kept).
    std::string size_notice_;
    bool finished_ = false;
    bool kitty_pushed_ = false;  // the kitty keyboard flags are pushed
    std::atomic<bool> sixel_{false};  // the terminal shows sixel graphics (its device attributes say 4)
    bool image_shown_ = false;        // a sixel or kitty image is on the screen (draw_mutex_ held)
    bool sixel_seen_ = false;         // sixel_ as the last frame knew it (draw_mutex_ held)
    std::atomic<bool> kitty_graphics_{false};  // the terminal answered kitty's graphics query
    bool kitty_seen_ = false;                  // kitty_graphics_ as the last frame knew it
    // The picture last drawn (its renderer size in pixels, 0 in a text mode)
    // and the terminal cells it covers, for the mouse (the reader's thread reads them).
    std::atomic<int> picture_w_{0}, picture_h_{0}, picture_top_{0}, picture_cols_{0}, picture_rows_{0};
    std::atomic<bool> kitty_answered_{false};  // reader thread -> program thread
    std::atomic<bool> keys_held_{false};       // reader thread -> program thread
    TerminalModes modes_;                       // filled by the reader thread
    std::atomic<bool> answers_changed_{false};  // reader thread -> program thread: new restore bytes

    int wake_[2] = {-1, -1};  // reader thread and signals -> program thread
    int stop_[2] = {-1, -1};  // program thread -> reader thread
    std::thread reader_;
    std::mutex mutex_;
    std::deque<InputEvent> queue_;
    std::atomic<bool> input_closed_{false};
    TerminalInputDecoder decoder_;  // reader thread only

    // Counters for QUORVEX_TERMINAL_STATS: frames written, their bytes, the
    // first (full) frame and the largest; bytes_ counts every byte written.
    uint64_t frames_ = 0;
    std::atomic<bool> presented_once_{false};  // the program has presented
    uint64_t frame_bytes_ = 0;
    uint64_t first_frame_ = 0;
    uint64_t largest_frame_ = 0;
    uint64_t bytes_ = 0;
    SpeakerOutput speaker_;
    // Input to screen: when input that no frame has followed yet arrived
    // (0: none), and the delays from there to the next frame written.
    std::atomic<int64_t> input_waiting_since_us_{0};
    std::atomic<bool> program_resting_{false};  // the program's thread is in rest()
    std::atomic<int64_t> last_input_us_{0};     // when input last arrived
    std::atomic<int64_t> last_delivery_us_{0};  // when the program last took an event
    std::atomic<int64_t> first_frame_us_{0};    // when the first frame was written (0: not yet)
    int64_t latency_max_us_ = 0;
    int64_t latency_sum_us_ = 0;
    int64_t latency_count_ = 0;
};

TerminalHost::TerminalHost(const PcSettings& settings)
    : alt_screen_(settings.alt_screen),
      caps_([] {
          TerminalCaps caps = caps_from_environment(std::getenv("TERM"), std::getenv("COLORTERM"));
          caps.charset = charset_from_locale();  // a terminal without UTF-8 gets line drawing and ASCII
          return caps;
      }()),
      renderer_(caps_),
      speaker_(settings.sound, local_desktop_session(), [this] {
          std::lock_guard<std::mutex> lock(draw_mutex_);
          write_out("\a");
      }) {
    // The host's own descriptors of the terminal: standard input and output
    // when they are it, else (a stream redirected to a file or a pipe stays
    // the program's, as on DOS) the controlling terminal. Fds 0, 1 and 2
    // become the DOS console's pipes.
    in_fd_ = terminal_descriptor(0);
    out_fd_ = in_fd_ >= 0 ? terminal_descriptor(1) : -1;
    if (in_fd_ < 0 || out_fd_ < 0) {
        for (int fd : {in_fd_, out_fd_})
            if (fd >= 0) ::close(fd);
        in_fd_ = out_fd_ = -1;
        throw std::runtime_error(
            "there is no terminal (standard input and output are not one, and no controlling terminal); "
            "start the program in a terminal, or set QUORVEX_HOST=headless");
    }
    const char* term = std::getenv("TERM");
    if (term && std::strcmp(term, "dumb") == 0) {
        throw std::runtime_error(
            "this terminal (TERM=dumb) cannot place the cursor; use a terminal such as xterm, "
            "or set QUORVEX_HOST=headless");
    }
    if (tcgetattr(in_fd_, &original_) != 0) {
        throw std::runtime_error(std::string("cannot read the terminal's modes: ") + std::strerror(errno));
    }

    query_size(out_fd_, term_cols_, term_rows_);
    const bool size_known = term_cols_ > 0 && term_rows_ > 0;
    if (!size_known) {
        term_cols_ = 80;
        term_rows_ = 25;
    }
    if (size_known && settings.rows > term_rows_) {
        throw std::runtime_error("QUORVEX_SCREEN=" + std::to_string(settings.cols) + "x" +
                                 std::to_string(settings.rows) + " needs " + std::to_string(settings.rows) +
                                 " rows, but this terminal is " + std::to_string(term_cols_) + "x" +
                                 std::to_string(term_rows_) + "; enlarge it or ask for fewer rows");
    }
    if (settings.cols > 0 && settings.rows > 0) {
        boot_cols_ = std::min(settings.cols, 80);
        boot_rows_ = settings.rows;
    } else {
        boot_cols_ = std::min(term_cols_, 80);
        boot_rows_ = std::min(term_rows_, 25);
        if (size_known) size_notice_ = smaller_boot_notice(term_cols_, term_rows_);
    }
    renderer_.set_terminal_size(term_cols_, term_rows_);

    // Raw mode: every key reaches the PC, Ctrl+C, Ctrl+S and Ctrl+Z included.
    raw_ = original_;
    raw_.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw_.c_oflag &= ~tcflag_t(OPOST);
    raw_.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw_.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    raw_.c_cflag |= CS8;
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;

    make_pipe(wake_);
    make_pipe(stop_);

    const std::string setup = setup_string();

    // Armed first: a signal from here on finds the way back ready.
    terminal_restore_arm(in_fd_, out_fd_, original_, raw_, setup, restore_string(), wake_[1]);
    if (tcsetattr(in_fd_, TCSANOW, &raw_) != 0) {
        int error = errno;
        terminal_restore_disarm();
        throw std::runtime_error(std::string("cannot set the terminal's modes: ") + std::strerror(error));
    }

    // Whether the terminal shows kitty's graphics: its answer comes before the device attributes'.
    decoder_.expect_graphics_answer();
    std::string start = TerminalModes::queries_before_setup() + setup + kitty_graphics_query + keyboard_query;
    if (!alt_screen_) {
        // Scroll what the terminal shows into its history, so the shell's
        // lines are kept and the PC starts on an empty screen.
        start += "\x1b[";
        append_number(start, unsigned(term_rows_));
        start += ";1H";
        start.append(size_t(term_rows_), '\n');
    }
    write_out(start);
    renderer_.invalidate();

    // The reader thread takes no asynchronous signals; they go to the program's thread.
    sigset_t all, old;
    sigfillset(&all);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, sig);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    try {
        reader_ = std::thread([this] { reader_loop(); });
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        terminal_restore_now();
        terminal_restore_disarm();
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

TerminalHost::~TerminalHost() {
    finish();
    for (int fd : {wake_[0], wake_[1], stop_[0], stop_[1], out_fd_, in_fd_}) {
        if (fd >= 0) ::close(fd);
    }
}

std::string TerminalHost::setup_string() const {
    std::string setup;
    if (alt_screen_) setup += "\x1b[?1049h";
    setup += "\x1b[?7l";                                         // no autowrap
    setup += "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";  // mouse: buttons, drags, motion, SGR
    setup += "\x1b[?25l";
    setup += keyboard_setup;
    return setup;
}

void TerminalHost::take_keyboard_answer() {
    if (!kitty_answered_.exchange(false) || kitty_pushed_) return;
    // The way back first: a signal from here on pops what is pushed.
    kitty_pushed_ = true;
    terminal_restore_update(restore_string());
    terminal_resume_update(resume_string());
    write_out(kitty_push);
}

void TerminalHost::take_mode_answers() {
    if (!answers_changed_.exchange(false)) return;
    // The way back first, then the modes the answers allow to change.
    std::string later = modes_.later_setup();
    terminal_restore_update(restore_string());
    if (later.empty()) return;
    terminal_resume_update(resume_string());
    write_out(later);
}

std::string TerminalHost::resume_string() const {
    std::string s = modes_.later_setup_done();
    if (kitty_pushed_) s += kitty_push;
    return s;
}

std::string TerminalHost::restore_string() const {
    std::string s = "\x1b[0m";
    if (caps_.charset != TerminalCharset::utf8) s += '\x0f';  // out of the line drawing set
    if (kitty_pushed_) s += kitty_pop;
    s += modes_.keyboard_restore();
    if (!alt_screen_) {
        // The program's screen stays, and the shell goes on in the line
        // below exit_row(), so that none of it is overwritten; below the
        // terminal's last row, which would scroll the program's first row
        // away, it goes on in the last row, cleared for it.
        const int row = exit_row();
        s += "\x1b[";
        append_number(s, unsigned(std::min(row + 1, std::max(term_rows_, 1))));
        s += "H\x1b[K";
    }
    s += modes_.mouse_restore();
    s += renderer_.cursor_shape_reset();
    s += modes_.cursor_restore();
    if (alt_screen_) s += "\x1b[?1049l";
    return s;
}

int TerminalHost::exit_row() const {
    int rows = std::max(1, std::min(have_image_ ? image_.rows : boot_rows_, term_rows_));
    if (!have_image_) return rows;
    // The PC's screen fills the terminal: the shell goes on in the line
    // after the cursor, as DOS prints its prompt, so that no row of the
    // program's screen scrolls away.
    if (image_.rows >= term_rows_ && image_.cursor_row >= 0 && image_.cursor_row < rows &&
        image_.cursor_col >= 0 && image_.cursor_col < image_.cols)
        return image_.cursor_row + 1;
    // The lowest row that shows anything: a glyph, or a colour other than black.
    int used = 0;
    const int cols = std::min(image_.cols, term_cols_);
    for (int r = rows - 1; r >= 0 && used == 0; --r) {
        for (int c = 0; c < cols; ++c) {
            const uint8_t* cell = &image_.cells[size_t(r * 80 + c) * 2];
            bool blank_char = cell[0] == 0x00 || cell[0] == 0x20 || cell[0] == 0xFF;
            CellStyle st = style_for_attribute(cell[1], image_.mono);
            if (!blank_char || st.bg != 0 || st.underline) {
                used = r + 1;
                break;
            }
        }
    }
    if (image_.cursor_row >= 0 && image_.cursor_row < rows) used = std::max(used, image_.cursor_row + 1);
    return std::max(used, 1);
}

void TerminalHost::reader_loop() {
    std::vector<InputEvent> events;
    char buf[4096];
    for (;;) {
        int64_t deadline = decoder_.deadline_ms();
        int timeout = deadline < 0 ? -1 : int(std::max<int64_t>(0, deadline - monotonic_ms()));
        pollfd fds[2] = {{in_fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        int n = ::poll(fds, 2, timeout);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) return;
        events.clear();
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t got = ::read(in_fd_, buf, sizeof buf);
            if (got > 0) {
                decoder_.feed(std::string_view(buf, size_t(got)), monotonic_ms(), events);
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                break;
            }
        } else {
            decoder_.expire(monotonic_ms(), events);
        }
        keys_held_.store(decoder_.keys_held());
        if (std::vector<TerminalAnswer> answers = decoder_.take_answers(); !answers.empty()) {
            for (const TerminalAnswer& a : answers) {
                modes_.take(a);
                if (a.kind == TerminalAnswer::Kind::device_attributes && a.sixel) sixel_.store(true);
                if (a.kind == TerminalAnswer::Kind::device_attributes && decoder_.kitty_graphics())
                    kitty_graphics_.store(true);
            }
            decoder_.set_bs_is_ctrl_backspace(modes_.bs_is_ctrl_backspace());
            answers_changed_.store(true);
            char c = 1;
            ssize_t ignored = ::write(wake_[1], &c, 1);
            (void)ignored;
        }
        if (decoder_.take_kitty_answer()) {
            kitty_answered_.store(true);
            char c = 1;
            ssize_t ignored = ::write(wake_[1], &c, 1);
            (void)ignored;
        }
        if (decoder_.escape_requested()) {
            leave_now("quorvex: ended by Ctrl+\\ pressed three times\n", escape_exit_status);
        }
        if (!events.empty()) queue_events(events);
    }
    input_closed_.store(true);
    char c = 1;
    ssize_t ignored = ::write(wake_[1], &c, 1);
    (void)ignored;
}

void TerminalHost::queue_events(const std::vector<InputEvent>& events) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool wide = shown_wide_.load();
        for (InputEvent e : events) {
            if (e.kind == InputEvent::Kind::mouse) {
                picture_point(e);
                e.col = int16_t(pc_column_of(e.col, wide));
            }
            // Moves with the same buttons that the program has not taken yet
            // collapse into the latest one; every button change is kept, and
            // shift changes in a row collapse into the last.
            if (e.kind == InputEvent::Kind::mouse && !queue_.empty() &&
                queue_.back().kind == InputEvent::Kind::mouse && queue_.back().buttons == e.buttons) {
                queue_.back() = e;
            } else if (e.kind == InputEvent::Kind::shift && !queue_.empty() &&
                       queue_.back().kind == InputEvent::Kind::shift) {
                queue_.back() = e;
            } else if (queue_.size() < (e.kind == InputEvent::Kind::key ? queue_keys_max
                                                                        : queue_keys_max + queue_slack)) {
                queue_.push_back(e);
            }
        }
    }
    const int64_t now = monotonic_us();
    last_input_us_.store(now);
    int64_t none = 0;
    input_waiting_since_us_.compare_exchange_strong(none, now);
    char c = 1;
    ssize_t ignored = ::write(wake_[1], &c, 1);
    (void)ignored;
}

bool TerminalHost::queue_empty() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty();
}

bool TerminalHost::take_terminal_changes() {
    take_keyboard_answer();
    take_mode_answers();
    bool redraw = false;
    if (terminal_take_resumed()) {
        renderer_.invalidate();
        redraw = true;
    }
    if (terminal_take_resize()) {
        int cols, rows;
        query_size(out_fd_, cols, rows);
        if (cols > 0 && rows > 0) {
            term_cols_ = cols;
            term_rows_ = rows;
            renderer_.set_terminal_size(cols, rows);
            renderer_.invalidate();
            restore_row_ = exit_row();
            terminal_restore_update(restore_string());
            redraw = true;
        }
    }
    // The terminal's answer says it shows sixels: a graphics screen is drawn again in them.
    if (sixel_.load() != sixel_seen_ || kitty_graphics_.load() != kitty_seen_) {
        sixel_seen_ = sixel_.load();
        kitty_seen_ = kitty_graphics_.load();
        redraw = redraw || image_.graphics;
    }
    if (redraw && have_image_) dirty_ = true;
    return redraw;
}

void TerminalHost::draw(int64_t taken_us) {
    dirty_ = false;
    if (!have_image_) return;
    if (size_notice_.empty() && !image_.graphics)
        size_notice_ = cut_screen_notice(term_cols_, term_rows_, image_.cols, image_.rows);
    if (int row = exit_row(); row != restore_row_) {
        restore_row_ = row;
        terminal_restore_update(restore_string());
    }
    out_.clear();
    if (image_.graphics) {
        draw_graphics();
    } else {
        picture_w_.store(0);  // the mouse counts cells again
        if (image_shown_) {  // the image goes; the invalidated cells come back whole
            if (kitty_graphics_.load()) out_ += kitty_graphics_clear;
            out_ += "\x1b[0m\x1b[2J";
        }
        image_shown_ = false;
        terminal_view(image_, term_cols_, term_rows_, view_);
        shown_wide_.store(image_.wide);
        renderer_.render(view_, out_);
    }
    if (out_.empty()) return;
    write_out(out_);
    const int64_t now = monotonic_us();
    next_frame_us_ = now + frame_interval_us;
    if (int64_t since = input_waiting_since_us_.load(); since != 0) {
        // Input that came after the frame was taken still waits for a
        // frame of its own.
        const int64_t left = last_input_us_.load() > taken_us ? taken_us : 0;
        input_waiting_since_us_.compare_exchange_strong(since, left);
        latency_max_us_ = std::max(latency_max_us_, now - since);
        latency_sum_us_ += now - since;
        ++latency_count_;
    }
    if (frames_++ == 0) {
        first_frame_ = out_.size();
        first_frame_us_.store(now, std::memory_order_relaxed);
    }
    frame_bytes_ += out_.size();
    largest_frame_ = std::max<uint64_t>(largest_frame_, out_.size());
}

// In a graphics mode the terminal cell the mouse is on stands for the
// picture's pixel at its middle, as the frame last drawn placed the picture.
void TerminalHost::picture_point(InputEvent& e) const {
    const int w = picture_w_.load(), h = picture_h_.load();
    const int top = picture_top_.load(), cols = picture_cols_.load(), rows = picture_rows_.load();
    if (w <= 0 || h <= 0 || cols <= 0 || rows <= 0) return;
    e.picture_x = int16_t(std::clamp((e.col * 2 + 1) * w / (2 * cols), 0, w - 1));
    e.picture_y = int16_t(std::clamp(((e.row - top) * 2 + 1) * h / (2 * rows), 0, h - 1));
}

void TerminalHost::draw_graphics() {
    VideoFrame frame;
    frame.graphics = &image_.pixels;
    picture_w_.store(vga_picture_width(frame));
    picture_h_.store(vga_picture_height(frame));
    winsize ws{};
    const bool pixels_known = ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0;
    if (kitty_graphics_.load()) {
        // The image over every row but the last, scaled by the terminal.
        if (!image_shown_) out_ += "\x1b[0m\x1b[2J";
        render_graphics_kitty(image_.pixels, term_cols_, std::max(1, term_rows_ - 1), out_);
        image_shown_ = true;
        place_picture(0, term_cols_, std::max(1, term_rows_ - 1));
    } else if (sixel_.load() && pixels_known) {
        // Sixels over the screen in the terminal's own pixels, the last
        // text row left free (an image that reached it would scroll).
        const int cell_h = ws.ws_ypixel / std::max<int>(1, ws.ws_row);
        if (!image_shown_) out_ += "\x1b[0m\x1b[2J";
        render_graphics_sixel(image_.pixels, ws.ws_xpixel, ws.ws_ypixel - cell_h, out_);
        image_shown_ = true;
        // The image keeps the picture's shape from the top left: the cells it covers.
        const int cell_w = ws.ws_xpixel / std::max<int>(1, ws.ws_col);
        const int pw = picture_w_.load(), ph = picture_h_.load();
        const int avail_w = ws.ws_xpixel, avail_h = ws.ws_ypixel - cell_h;
        const bool by_width = int64_t(avail_w) * ph <= int64_t(avail_h) * pw;
        const int shown_w = by_width ? avail_w : int(int64_t(avail_h) * pw / std::max(1, ph));
        const int shown_h = by_width ? int(int64_t(avail_w) * ph / std::max(1, pw)) : avail_h;
        place_picture(0, std::max(1, shown_w / std::max(1, cell_w)), std::max(1, shown_h / std::max(1, cell_h)));
    } else {
        render_graphics_cells(image_.pixels, term_cols_, term_rows_, caps_, out_);
        place_picture(1, term_cols_, std::max(1, term_rows_ - 1));
    }
    renderer_.invalidate();  // a text mode after it is drawn whole
}

void TerminalHost::draw_if_due(bool force) {
    take_terminal_changes();
    const int64_t now = monotonic_us();
    if (dirty_ && (force || now >= next_frame_us_)) draw(now);
}

bool TerminalHost::take_snapshot() {
    snapshot_screen(source_, scratch_);
    if (have_image_ && scratch_ == image_) return false;
    std::swap(image_, scratch_);
    have_image_ = true;
    dirty_ = true;
    return true;
}

void TerminalHost::render_loop() {
    const int64_t started_us = monotonic_us();
    int64_t last_change_us = started_us;
    int64_t wait_us = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(render_mutex_);
            render_cv_.wait_for(lock, std::chrono::microseconds(wait_us),
                                [this] { return render_hinted_ || render_stopping_; });
            if (render_stopping_) return;
            render_hinted_ = false;
        }
        // The program's pending standard output goes onto the PC's screen
        // here, before the look at video memory (the console pump).
        if (source_.before_frame) source_.before_frame();

        std::lock_guard<std::mutex> lock(draw_mutex_);
        take_terminal_changes();
        int64_t now = monotonic_us();
        if (frames_ == 0 && !presented_once_.load(std::memory_order_relaxed) && now - started_us < first_look_us) {
            wait_us = started_us + first_look_us - now;
            continue;
        }
        if (take_snapshot()) last_change_us = now;
        if (dirty_) {
            // An answer to input (a change while input waits for its frame,
            // or within a frame interval after the program took input) is
            // drawn at once, unless more input already waits for the
            // program (it will change the screen again at once), and then
            // at most typeahead_hold_us after that input came. Any other
            // change is drawn at once when the last frame is older than
            // the frame interval, else when it has passed.
            const int64_t input_since = input_waiting_since_us_.load();
            const bool answer = input_since != 0 || now - last_delivery_us_.load() < frame_interval_us ||
                                starting(now);
            int64_t due = next_frame_us_;
            if (answer) due = input_since != 0 && !queue_empty() ? input_since + typeahead_hold_us : now;
            if (now >= due) {
                draw(now);
            } else {
                wait_us = due - now;
                continue;
            }
        }
        wait_us = now - last_change_us < slow_after_us ? frame_interval_us
                  : program_resting_.load(std::memory_order_relaxed) ? resting_look_us
                                                                     : slow_look_us;
    }
}

void TerminalHost::render_hint() {
    {
        std::lock_guard<std::mutex> lock(render_mutex_);
        render_hinted_ = true;
    }
    render_cv_.notify_one();
}

void TerminalHost::render_stop() {
    if (!render_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(render_mutex_);
        render_stopping_ = true;
    }
    render_cv_.notify_one();
    render_.join();
    render_stopping_ = false;
    render_hinted_ = false;
}

void TerminalHost::watch_screen(const ScreenSource& source) {
    render_stop();
    source_ = ScreenSource{};
    if (!source.memory || finished_) return;
    source_ = source;
    // The render thread takes no asynchronous signals either.
    sigset_t all, old;
    sigfillset(&all);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, sig);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    try {
        render_ = std::thread([this] { render_loop(); });
    } catch (...) {
        source_ = ScreenSource{};  // no thread: frames are drawn by present()
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void TerminalHost::write_out(const std::string& bytes) {
    if (output_broken_) return;
    // Once a crash or a signal gave the terminal back, the program's
    // bytes (a frame the render thread was drawing) stay away from it.
    if (!terminal_output_begin()) return;
    bytes_ += bytes.size();
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t w = ::write(out_fd_, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd pfd{out_fd_, POLLOUT, 0};
                ::poll(&pfd, 1, 100);
                continue;
            }
            output_broken_ = true;  // the terminal has gone
            break;
        }
        p += w;
        left -= size_t(w);
    }
    terminal_output_end();
}

void TerminalHost::rest(int64_t timeout_us) {
    pollfd pfd{wake_[0], POLLIN, 0};
    timespec ts{time_t(timeout_us / 1000000), long(timeout_us % 1000000) * 1000};
    program_resting_.store(true, std::memory_order_relaxed);
    int n = ::ppoll(&pfd, 1, timeout_us < 0 ? nullptr : &ts, nullptr);
    program_resting_.store(false, std::memory_order_relaxed);
    if (n > 0) {
        drain(wake_[0]);
        // A resize or a return from suspension may be behind it.
        if (render_.joinable()) render_hint();
    }
}

bool TerminalHost::next_event(InputEvent& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    last_delivery_us_.store(monotonic_us(), std::memory_order_relaxed);
    idle_streak_ = 0;
    delivered_since_present_ = true;
    return true;
}

void TerminalHost::wait_for_input(const char*, int64_t deadline_ms) {
    idle_streak_ = 0;  // polls after a wait are not polls in a row
    // The screen may have changed since the frame we have (an event routine
    // ran after it): return at once, so that the waiting loop presents again
    // before it blocks.
    if (delivered_since_present_) {
        delivered_since_present_ = false;
        return;
    }
    for (;;) {
        if (!queue_empty()) return;
        if (input_closed_.load()) leave_now("quorvex: the terminal's input has ended\n", 1);
        int64_t timeout = -1;
        if (deadline_ms >= 0) {
            int64_t left = deadline_ms - clock_ms();
            if (left <= 0) return;
            timeout = left * 1000;
        }
        rest(timeout);
    }
}

void TerminalHost::idle(const char*) {
    const int64_t cpu = thread_cpu_us();
    if (cpu - last_idle_us_ > idle_busy_gap_us) idle_streak_ = 0;  // it worked since the last poll
    last_idle_us_ = cpu;
    const int64_t now = monotonic_us();
    if (idle_streak_ == 0) idle_streak_start_us_ = now;
    if (!queue_empty()) return;
    if (++idle_streak_ < idle_polls_before_rest && now - idle_streak_start_us_ < idle_spin_us) return;
    // The rest's own processor time (a few microseconds in the kernel) counts
    // towards the next gap: far below idle_busy_gap_us, and a clock call saved.
    rest(now - idle_streak_start_us_ < idle_long_after_us ? idle_rest_us : idle_long_rest_us);
}

int64_t TerminalHost::clock_ms() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void TerminalHost::present(const VideoFrame& frame, bool flush) {
    // A program that polls presents the same screen again and again: only a
    // change needs a frame.
    const bool changed = !have_presented_ || !presented_.same_as(frame);
    if (changed) {
        presented_.take(frame);
        have_presented_ = true;
    }
    presented_once_.store(true, std::memory_order_relaxed);
    delivered_since_present_ = false;
    const bool render_thread = render_.joinable();
    // Before the program blocks, its frame is drawn here and now, unless
    // more input already waits (then the program goes on at once).
    if (flush && (!render_thread || queue_empty())) {
        std::lock_guard<std::mutex> lock(draw_mutex_);
        if (!have_image_ || !(image_ == presented_)) {
            image_ = presented_;
            have_image_ = true;
            dirty_ = true;
        }
        draw_if_due(true);
    } else if (!render_thread) {
        std::lock_guard<std::mutex> lock(draw_mutex_);
        if (changed) {
            image_ = presented_;
            have_image_ = true;
            dirty_ = true;
        }
        draw_if_due(false);
    } else if (changed) {
        // An answer to input, with no more input waiting, is drawn here
        // and now: handing it to the render thread would add its wake-up.
        const int64_t now = monotonic_us();
        if ((input_waiting_since_us_.load() != 0 || now - last_delivery_us_.load() < frame_interval_us) &&
            queue_empty()) {
            std::lock_guard<std::mutex> lock(draw_mutex_);
            image_ = presented_;
            have_image_ = true;
            dirty_ = true;
            draw_if_due(true);
        } else {
            render_hint();
        }
    }
}

void TerminalHost::speaker(bool on, double hz) { speaker_.speaker(on, hz); }

void TerminalHost::wait_for_answers() {
    if (!reader_.joinable()) return;
    const int64_t until = monotonic_us() + answers_wait_us;
    while (!modes_.all_answered() && !input_closed_.load() && monotonic_us() < until) rest(5000);
    // The later setup is not done now: only the restore bytes the answers call for.
    if (answers_changed_.exchange(false)) terminal_restore_update(restore_string());
}

void TerminalHost::wait_for_key_releases() {
    if (!kitty_pushed_ || !reader_.joinable()) return;
    const int64_t until = monotonic_us() + release_wait_us;
    while (keys_held_.load() && !input_closed_.load() && monotonic_us() < until) rest(5000);
}

void TerminalHost::restart() {
    const bool live = source_.memory != nullptr;
    render_stop();
    {
        std::lock_guard<std::mutex> lock(draw_mutex_);
        if (live) take_snapshot();
        if (dirty_) draw(monotonic_us());
    }
    wait_for_answers();
    wait_for_key_releases();
    terminal_restore_now();
    _exit(pc_restart_status);
}

void TerminalHost::shutdown(const VideoFrame& last_frame) {
    render_stop();
    {
        std::lock_guard<std::mutex> lock(draw_mutex_);
        image_.take(last_frame);
        have_image_ = true;
        draw(monotonic_us());
    }
    finish();
}

void TerminalHost::finish() {
    if (finished_) return;
    finished_ = true;
    render_stop();
    source_ = ScreenSource{};
    wait_for_answers();
    wait_for_key_releases();
    if (reader_.joinable()) {
        char c = 1;
        ssize_t ignored = ::write(stop_[1], &c, 1);
        (void)ignored;
        reader_.join();
    }
    terminal_restore_now();
    terminal_restore_disarm();
    if (!size_notice_.empty()) {
        ssize_t ignored = ::write(2, size_notice_.data(), size_notice_.size());
        (void)ignored;
    }
    speaker_.close();
    if (const char* path = std::getenv("QUORVEX_TERMINAL_STATS"); path && *path) {
        if (FILE* f = std::fopen(path, "a")) {
            std::fprintf(f,
                         "frames=%llu frame_bytes=%llu first_frame=%llu largest_frame=%llu all_bytes=%llu "
                         "input_to_frame_avg_us=%lld input_to_frame_max_us=%lld\n",
                         (unsigned long long)frames_, (unsigned long long)frame_bytes_,
                         (unsigned long long)first_frame_, (unsigned long long)largest_frame_,
                         (unsigned long long)bytes_,
                         (long long)(latency_count_ ? latency_sum_us_ / latency_count_ : 0),
                         (long long)latency_max_us_);
            std::fclose(f);
        }
    }
}

}  // namespace

int terminal_descriptor(int fd) {
    if (isatty(fd)) return fcntl(fd, F_DUPFD_CLOEXEC, 3);
    int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return -1;
    int high = fcntl(tty, F_DUPFD_CLOEXEC, 3);  // never one of fds 0-2, which the console takes
    ::close(tty);
    return high;
}

bool terminal_available() {
    if (isatty(0) && isatty(1)) return true;
    int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return false;
    ::close(tty);
    return true;
}

std::unique_ptr<Host> make_terminal_host(const PcSettings& settings) {
    return std::make_unique<TerminalHost>(settings);
}
