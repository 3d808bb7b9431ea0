// The terminal host: the PC's screen drawn in the terminal, the terminal's
// keys and mouse reports fed to the PC.
//
// A reader thread takes the terminal's bytes as they come, decodes them and
// queues the events, so that input (and the host-level escape, Ctrl+\ three
// times) is seen even while the program computes. Everything else runs on
// the program's thread, which the PC calls.
#include "terminal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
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
#include "terminal_input.h"
#include "terminal_output.h"
#include "terminal_signals.h"

namespace {

constexpr int64_t frame_interval_us = 1000000 / 60;
// A program that polls and finds nothing this many times in a row, with less
// than idle_busy_gap_us of work between the polls, rests in poll() for
// idle_rest_us on each further empty poll; input ends the rest at once. A
// program that works between its polls is not slowed down.
constexpr int idle_polls_before_rest = 4;
constexpr int64_t idle_busy_gap_us = 2000;
constexpr int64_t idle_rest_us = 10000;
constexpr int escape_exit_status = 128 + SIGQUIT;

int64_t monotonic_us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t monotonic_ms() { return monotonic_us() / 1000; }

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
    void idle(const char* what) override;
    int64_t clock_ms() override;
    void present(const VideoFrame& frame, bool flush) override;
    void speaker(bool on, double hz) override;
    [[noreturn]] void restart() override;
    void shutdown(const VideoFrame& last_frame) override;

private:
    void reader_loop();
    void queue_events(const std::vector<InputEvent>& events);
    bool queue_empty();
    // Takes in a resize or a return from suspension; draws a frame that is due.
    void service();
    void draw();
    void write_out(const std::string& bytes);
    // Sleeps until the reader thread or a signal pokes the wake pipe, or
    // timeout_us (-1: no limit) has passed.
    void rest(int64_t timeout_us);
    // Microseconds until a held-back frame is due, -1 when none is held back.
    int64_t frame_due_us() const;
    std::string restore_string() const;
    // The 1-based terminal row that the restore string leaves the cursor on
    // before its line feed: the PC cursor's row, else the last row drawn.
    int exit_row() const;
    void finish();

    int in_fd_ = 0;
    int out_fd_ = -1;
    bool alt_screen_ = false;
    termios original_{};
    termios raw_{};
    TerminalCaps caps_;
    TerminalRenderer renderer_;
    ScreenImage image_;
    bool have_image_ = false;
    bool dirty_ = false;  // image_ holds a frame not yet drawn
    int64_t next_frame_us_ = 0;
    int term_cols_ = 80;
    int term_rows_ = 25;
    int boot_cols_ = 80;
    int boot_rows_ = 25;
    std::string out_;
    bool output_broken_ = false;
    bool speaker_on_ = false;
    int idle_streak_ = 0;
    int64_t last_idle_us_ = 0;  // when the program last came back from idle()
    // An event went to the PC after the last present: what it set off (a
    // mouse event routine) may have changed the screen since.
    bool delivered_since_present_ = false;
    int restore_row_ = 0;  // exit_row() as the restore string has it
    bool finished_ = false;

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
    uint64_t frame_bytes_ = 0;
    uint64_t first_frame_ = 0;
    uint64_t largest_frame_ = 0;
    uint64_t bytes_ = 0;
    // Input to screen: when input that no frame has followed yet arrived
    // (0: none), and the delays from there to the next frame written.
    std::atomic<int64_t> input_waiting_since_us_{0};
    int64_t latency_max_us_ = 0;
    int64_t latency_sum_us_ = 0;
    int64_t latency_count_ = 0;
};

TerminalHost::TerminalHost(const PcSettings& settings)
    : alt_screen_(settings.alt_screen),
      caps_(caps_from_environment(std::getenv("TERM"), std::getenv("COLORTERM"))),
      renderer_(caps_) {
    if (!terminal_available()) {
        throw std::runtime_error(
            "standard input and output are not a terminal; start the program in a terminal, "
            "or set QUORVEX_HOST=headless");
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
    // Its own descriptor of the terminal: fd 1 becomes the DOS console's pipe.
    out_fd_ = fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (out_fd_ < 0) throw std::runtime_error(std::string("cannot open the terminal: ") + std::strerror(errno));

    query_size(out_fd_, term_cols_, term_rows_);
    if (term_cols_ <= 0 || term_rows_ <= 0) {
        term_cols_ = 80;
        term_rows_ = 25;
    }
    if (settings.cols > 0 && settings.rows > 0) {
        boot_cols_ = std::min(settings.cols, 80);
        boot_rows_ = settings.rows;
    } else {
        boot_cols_ = std::min(term_cols_, 80);
        boot_rows_ = std::min(term_rows_, 25);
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

    std::string setup;
    if (alt_screen_) setup += "\x1b[?1049h";
    setup += "\x1b[?7l";                                         // no autowrap
    setup += "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";  // mouse: buttons, drags, motion, SGR
    setup += "\x1b[?25l";

    // Armed first: a signal from here on finds the way back ready.
    terminal_restore_arm(in_fd_, out_fd_, original_, raw_, setup, restore_string(), wake_[1]);
    if (tcsetattr(in_fd_, TCSANOW, &raw_) != 0) {
        int error = errno;
        terminal_restore_disarm();
        throw std::runtime_error(std::string("cannot set the terminal's modes: ") + std::strerror(error));
    }

    std::string start = setup;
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
    for (int fd : {wake_[0], wake_[1], stop_[0], stop_[1], out_fd_}) {
        if (fd >= 0) ::close(fd);
    }
}

std::string TerminalHost::restore_string() const {
    std::string s = "\x18\x1b[0m";  // CAN ends a sequence a signal may have cut short
    if (!alt_screen_) {
        // The program's screen stays, and the shell goes on in the line
        // below the cursor (as DOS prints its prompt after a program), or
        // below the last row the program drew on, so that none of it is
        // overwritten.
        s += "\x1b[";
        append_number(s, unsigned(exit_row()));
        s += ";1H\r\n";
    }
    s += "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
    s += "\x1b[?7h";
    s += renderer_.cursor_shape_reset();
    s += "\x1b[?25h";
    if (alt_screen_) s += "\x1b[?1049l";
    return s;
}

int TerminalHost::exit_row() const {
    int rows = std::max(1, std::min(have_image_ ? image_.rows : boot_rows_, term_rows_));
    if (!have_image_) return rows;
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
        for (const InputEvent& e : events) {
            // Moves with the same buttons that the program has not taken yet
            // collapse into the latest one; every button change is kept.
            if (e.kind == InputEvent::Kind::mouse && !queue_.empty() &&
                queue_.back().kind == InputEvent::Kind::mouse && queue_.back().buttons == e.buttons) {
                queue_.back() = e;
            } else {
                queue_.push_back(e);
            }
        }
    }
    int64_t none = 0;
    input_waiting_since_us_.compare_exchange_strong(none, monotonic_us());
    char c = 1;
    ssize_t ignored = ::write(wake_[1], &c, 1);
    (void)ignored;
}

bool TerminalHost::queue_empty() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty();
}

void TerminalHost::service() {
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
    if (redraw || (dirty_ && monotonic_us() >= next_frame_us_)) draw();
}

void TerminalHost::draw() {
    dirty_ = false;
    if (!have_image_) return;
    if (int row = exit_row(); row != restore_row_) {
        restore_row_ = row;
        terminal_restore_update(restore_string());
    }
    out_.clear();
    renderer_.render(image_, out_);
    if (out_.empty()) return;
    write_out(out_);
    const int64_t now = monotonic_us();
    next_frame_us_ = now + frame_interval_us;
    if (int64_t since = input_waiting_since_us_.exchange(0); since != 0) {
        latency_max_us_ = std::max(latency_max_us_, now - since);
        latency_sum_us_ += now - since;
        ++latency_count_;
    }
    if (frames_++ == 0) first_frame_ = out_.size();
    frame_bytes_ += out_.size();
    largest_frame_ = std::max<uint64_t>(largest_frame_, out_.size());
}

void TerminalHost::write_out(const std::string& bytes) {
    if (output_broken_) return;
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
            return;
        }
        p += w;
        left -= size_t(w);
    }
}

int64_t TerminalHost::frame_due_us() const {
    if (!dirty_) return -1;
    return std::max<int64_t>(0, next_frame_us_ - monotonic_us());
}

void TerminalHost::rest(int64_t timeout_us) {
    pollfd pfd{wake_[0], POLLIN, 0};
    timespec ts{time_t(timeout_us / 1000000), long(timeout_us % 1000000) * 1000};
    int n = ::ppoll(&pfd, 1, timeout_us < 0 ? nullptr : &ts, nullptr);
    if (n > 0) drain(wake_[0]);
}

bool TerminalHost::next_event(InputEvent& event) {
    service();
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    idle_streak_ = 0;
    delivered_since_present_ = true;
    return true;
}

void TerminalHost::wait_for_input(const char*, int64_t deadline_ms) {
    service();
    if (dirty_) draw();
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
        int64_t due = frame_due_us();
        if (due >= 0 && (timeout < 0 || due < timeout)) timeout = due;
        rest(timeout);
        service();
    }
}

void TerminalHost::idle(const char*) {
    service();
    const int64_t now = monotonic_us();
    if (now - last_idle_us_ > idle_busy_gap_us) idle_streak_ = 0;  // it worked since the last poll
    last_idle_us_ = now;
    if (!queue_empty()) return;
    if (++idle_streak_ < idle_polls_before_rest) return;
    int64_t timeout = idle_rest_us;
    int64_t due = frame_due_us();
    if (due >= 0 && due < timeout) timeout = due;
    rest(timeout);
    service();
    last_idle_us_ = monotonic_us();
}

int64_t TerminalHost::clock_ms() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void TerminalHost::present(const VideoFrame& frame, bool flush) {
    // A program that polls presents the same screen again and again: only a
    // change needs a frame.
    if (!have_image_ || !image_.same_as(frame)) {
        image_.take(frame);
        have_image_ = true;
        dirty_ = true;
    }
    delivered_since_present_ = false;
    service();
    if (dirty_ && (flush || monotonic_us() >= next_frame_us_)) draw();
}

void TerminalHost::speaker(bool on, double) {
    if (on && !speaker_on_) write_out("\a");  // the bell rings once as a tone starts
    speaker_on_ = on;
}

void TerminalHost::restart() {
    if (dirty_) draw();
    terminal_restore_now();
    _exit(pc_restart_status);
}

void TerminalHost::shutdown(const VideoFrame& last_frame) {
    image_.take(last_frame);
    have_image_ = true;
    draw();
    finish();
}

void TerminalHost::finish() {
    if (finished_) return;
    finished_ = true;
    if (reader_.joinable()) {
        char c = 1;
        ssize_t ignored = ::write(stop_[1], &c, 1);
        (void)ignored;
        reader_.join();
    }
    terminal_restore_now();
    terminal_restore_disarm();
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

bool terminal_available() { return isatty(0) && isatty(1); }

std::unique_ptr<Host> make_terminal_host(const PcSettings& settings) {
    return std::make_unique<TerminalHost>(settings);
}
