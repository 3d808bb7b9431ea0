// Terminal host figures measured at the terminal itself: this program plays
// the terminal (the master side of a pseudo terminal, 80 x 25, TERM
// xterm-256color), timestamps what it sends and what it reads, and follows
// the screen with a VT model.
//   1. live writes: a program that spins and writes a counter into video
//      memory; the time from each write to the output that shows it;
//   2. mousecheck: the time from exec to its complete first screen, then
//      bursts of 100 pointer moves 1 ms apart (SGR reports, mode 1003) and
//      the time from each move to the frame that shows it (or a later move);
//   3. bytes: the HALLO window of minidemo opened and closed, single pointer
//      moves in mousecheck, and full repaints of changing text, each scene
//      drawn by QUORVEX and then by ncurses from the same screens; the
//      ratios of the bytes after the first screen;
//   4. start: mousecheck and an ncurses program drawing the same first
//      screen, started in turn: the time from exec to the first byte and
//      to the complete first screen, and the resident memory once each
//      waits for a key; the figures and their ratios to ncurses.
//
// Usage: pty_bench [live|mouse|bytes|start]   (all without an argument; the
// programs' paths are built in). PTY_BENCH_DEBUG=1 also lists the moves
// slower than 8 ms and when the first screen's output came.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "vt_model.h"

namespace {

int64_t now_us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "pty_bench: %s\n", what.c_str());
    std::exit(1);
}

struct Screen {
    int32_t header[3];  // cursor column, row, visible
    std::vector<VtCell> cells;
};

// One program on a pseudo terminal of its own.
class Session {
public:
    Session(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        // The child says when it calls exec: the time from there on is the
        // program's own, without the cost of fork.
        int exec_pipe[2];
        if (pipe2(exec_pipe, O_CLOEXEC) != 0) die("pipe");
        pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
        if (pid_ < 0) die(std::string("forkpty: ") + std::strerror(errno));
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            unsetenv("COLORTERM");
            unsetenv("QUORVEX_HOST");
            for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            int64_t t = now_us();
            if (::write(exec_pipe[1], &t, sizeof t) != sizeof t) _exit(126);
            execv(args[0], args.data());
            _exit(127);
        }
        ::close(exec_pipe[1]);
        if (::read(exec_pipe[0], &started_us_, sizeof started_us_) != sizeof started_us_) die("no exec time");
        ::close(exec_pipe[0]);
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~Session() { finish(); }

    VtModel& model() { return model_; }
    int64_t started_us() const { return started_us_; }
    pid_t pid() const { return pid_; }
    uint64_t bytes() const { return bytes_; }
    const std::string& raw() const { return raw_; }
    void keep_raw(bool on) { keep_raw_ = on; }

    // Reads what arrives until deadline_us (absolute); after each chunk
    // calls seen(time). Returns false once the program's side has closed.
    bool pump_until(int64_t deadline_us, const std::function<bool(int64_t)>& seen = {}) {
        for (;;) {
            int64_t left = deadline_us - now_us();
            pollfd p{fd_, POLLIN, 0};
            int n = ::poll(&p, 1, left <= 0 ? 0 : int((left + 999) / 1000));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return true;
            char buf[65536];
            ssize_t got = ::read(fd_, buf, sizeof buf);
            if (got <= 0) {
                if (got < 0 && errno == EAGAIN) continue;
                closed_ = true;
                return false;
            }
            const int64_t t = now_us();
            last_output_us_ = t;
            bytes_ += uint64_t(got);
            if (keep_raw_) raw_.append(buf, size_t(got));
            model_.feed(std::string_view(buf, size_t(got)));
            if (seen && seen(t)) return true;
        }
    }

    // Reads until pred holds after a chunk; fails after timeout_ms.
    int64_t wait_for(const std::function<bool()>& pred, int timeout_ms, const char* what) {
        if (pred()) return now_us();
        int64_t when = 0;
        const int64_t deadline = now_us() + int64_t(timeout_ms) * 1000;
        while (now_us() < deadline && !when) {
            if (!pump_until(deadline, [&](int64_t t) {
                    if (pred()) when = t;
                    return when != 0;
                }))
                break;
        }
        if (!when) die(std::string("timed out waiting for ") + what);
        return when;
    }

    // Reads until no output came for quiet_ms.
    void settle(int quiet_ms) {
        last_output_us_ = now_us();
        while (!closed_ && now_us() - last_output_us_ < quiet_ms * 1000)
            pump_until(last_output_us_ + quiet_ms * 1000);
    }

    void send(const std::string& bytes) {
        if (::write(fd_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) die("write to the pty");
    }

    bool shows(const std::string& text) const {
        for (int r = 0; r < model_.rows(); ++r)
            if (model_.row_text(r).find(text) != std::string::npos) return true;
        return false;
    }

    Screen screen() const {
        return Screen{{model_.cursor_col(), model_.cursor_row(), model_.cursor_visible() ? 1 : 0}, model_.cells()};
    }

    void finish() {
        if (pid_ <= 0) return;
        const int64_t deadline = now_us() + 3000000;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (now_us() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            pump_until(now_us() + 10000);
        }
        while (pump_until(now_us() + 20000) && !closed_) {
            if (now_us() > deadline + 1000000) break;
        }
        ::close(fd_);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    VtModel model_{80, 25};
    uint64_t bytes_ = 0;
    std::string raw_;
    bool keep_raw_ = false;
    bool closed_ = false;
    int64_t started_us_ = 0;
    int64_t last_output_us_ = 0;
};

struct Figures {
    double median_ms, p99_ms, max_ms;
};

Figures figures(std::vector<int64_t> us) {
    if (us.empty()) return {0, 0, 0};
    std::sort(us.begin(), us.end());
    return {double(us[us.size() / 2]) / 1000.0, double(us[us.size() * 99 / 100]) / 1000.0,
            double(us.back()) / 1000.0};
}

std::string sgr_move(int button, int col, int row) {  // 1-based col and row
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row) + "M";
}

// 1. A spinning program writes a counter into video memory.
void live_writes() {
    const std::string log = std::string(P_tmpdir) + "/quorvex-live-" + std::to_string(getpid());
    std::vector<std::pair<int, int64_t>> shown;  // (value, first time on the terminal)
    {
        Session s({QUORVEX_LIVE_WRITE}, {"LIVE_WRITE_LOG=" + log});
        int best = -1;
        s.pump_until(now_us() + 8000000, [&](int64_t t) {
            std::string text = s.model().row_text(0).substr(0, 6);
            if (text.size() == 6 && std::all_of(text.begin(), text.end(), ::isdigit)) {
                int v = std::atoi(text.c_str());
                if (v > best) {
                    shown.emplace_back(v, t);
                    best = v;
                }
            }
            return false;
        });
    }
    FILE* f = std::fopen(log.c_str(), "r");
    if (!f) die("the live writer left no log");
    std::vector<int64_t> written;
    long v;
    long long t;
    while (std::fscanf(f, "%ld %lld", &v, &t) == 2) written.push_back(t);
    std::fclose(f);
    std::remove(log.c_str());
    // A write is on the terminal once its value or a later one shows.
    std::vector<int64_t> delays;
    size_t k = 0;
    for (size_t value = 0; value < written.size(); ++value) {
        while (k < shown.size() && size_t(shown[k].first) < value) ++k;
        if (k == shown.size()) break;
        delays.push_back(shown[k].second - written[value]);
    }
    Figures fig = figures(delays);
    std::printf("1. live writes while the program spins (%zu writes, %zu shown): write to terminal "
                "median %.1f ms, 99th percentile %.1f ms, worst %.1f ms\n", written.size(), delays.size(),
                fig.median_ms, fig.p99_ms, fig.max_ms);
}

// 2. mousecheck: first screen and pointer bursts.
void mouse_latency() {
    std::vector<int64_t> first_screens;
    std::vector<int64_t> delays;
    for (int run = 0; run < 5; ++run) {
        Session s({QUORVEX_MOUSECHECK}, {});
        std::vector<std::pair<int64_t, Screen>> history;
        s.pump_until(now_us() + 5000000, [&](int64_t t) {
            history.emplace_back(t, s.screen());
            return s.shows("Last Status");
        });
        s.settle(300);
        const Screen done = s.screen();
        int64_t complete = 0;
        for (auto& [t, scr] : history)
            if (scr.cells == done.cells && !complete) complete = t;
        if (!complete) complete = now_us();
        if (std::getenv("PTY_BENCH_DEBUG")) {
            std::printf("   start %d: chunks at", run);
            for (auto& h : history) std::printf(" %.1f", double(h.first - s.started_us()) / 1000.0);
            std::printf(" ms; complete %.1f ms\n", double(complete - s.started_us()) / 1000.0);
        }
        first_screens.push_back(complete - s.started_us());

        for (int burst = 0; burst < 4; ++burst) {
            std::map<std::pair<int, int>, int> index;
            std::vector<int64_t> sent(100, 0), seen(100, 0);
            std::vector<std::pair<int, int>> at(100);
            for (int i = 0; i < 100; ++i) {
                at[size_t(i)] = {1 + (i * 7 + burst * 13 + run) % 78, 3 + (i + burst * 5) % 20};
                if (index.count(at[size_t(i)])) at[size_t(i)].second = 24;  // kept apart
                index[at[size_t(i)]] = i;
            }
            auto check = [&](int64_t t) {
                std::string status = s.model().row_text(12);
                size_t x = status.find("X:");
                if (x == std::string::npos) return false;
                int col = 0, row = 0;
                if (std::sscanf(status.c_str() + x, "X:%d / Y:%d", &col, &row) != 2) return false;
                auto it = index.find({col, row});
                if (it == index.end()) return false;
                for (int j = 0; j <= it->second; ++j)
                    if (!seen[size_t(j)] && sent[size_t(j)]) seen[size_t(j)] = t;
                return false;
            };
            for (int i = 0; i < 100; ++i) {
                sent[size_t(i)] = now_us();
                s.send(sgr_move(35, at[size_t(i)].first, at[size_t(i)].second));
                s.pump_until(sent[size_t(i)] + 1000, check);
            }
            s.pump_until(now_us() + 300000, check);
            for (int i = 0; i < 100; ++i) {
                if (!seen[size_t(i)]) die("a pointer move never showed");
                delays.push_back(seen[size_t(i)] - sent[size_t(i)]);
                if (std::getenv("PTY_BENCH_DEBUG") && delays.back() > 8000)
                    std::printf("   slow move: run %d burst %d move %d: %.1f ms\n", run, burst, i,
                                double(delays.back()) / 1000.0);
            }
        }
        s.send("q");
    }
    Figures first = figures(first_screens);
    Figures move = figures(delays);
    std::printf("2. mousecheck: exec to complete first screen median %.1f ms, worst %.1f ms (5 starts)\n",
                first.median_ms, first.max_ms);
    std::printf("   %zu pointer moves in bursts of 100, 1 ms apart: move to frame median %.1f ms, "
                "99th percentile %.1f ms, worst %.1f ms\n", delays.size(), move.median_ms, move.p99_ms, move.max_ms);
}

// The bytes ncurses sends for the screens, after the first one.
uint64_t ncurses_bytes(const std::vector<Screen>& screens) {
    const std::string path = std::string(P_tmpdir) + "/quorvex-screens-" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) die("cannot write " + path);
    for (const Screen& s : screens) {
        // A blank shows only its background: its foreground and blink are
        // free, so ncurses gets them as the cell before it has them (when
        // the background is the same), which lets it keep its colour pair
        // going as well as it can.
        std::vector<VtCell> cells = s.cells;
        for (size_t i = 0; i < cells.size(); ++i) {
            VtCell& c = cells[i];
            if (c.cp != ' ' || c.underline) continue;
            c.blink = 0;
            if (i % 80 != 0 && cells[i - 1].bg == c.bg) {
                c.fg = cells[i - 1].fg;
                c.blink = cells[i - 1].blink;
            }
        }
        std::fwrite(s.header, sizeof s.header, 1, f);
        std::fwrite(cells.data(), sizeof(VtCell), cells.size(), f);
    }
    std::fclose(f);
    std::string out;
    {
        Session s({QUORVEX_NCURSES_REPLAY, path}, {});
        s.keep_raw(true);
        s.finish();
        out = s.raw();
    }
    std::remove(path.c_str());
    static const std::string marker = "\x1b]7777\x07";
    size_t first = out.find(marker);
    if (first == std::string::npos) die("ncurses_replay drew nothing");
    uint64_t bytes = 0;
    size_t pos = first + marker.size();
    size_t markers = 1;
    for (;;) {
        size_t next = out.find(marker, pos);
        if (next == std::string::npos) break;
        bytes += next - pos;
        pos = next + marker.size();
        ++markers;
    }
    if (markers != screens.size()) die("ncurses_replay drew " + std::to_string(markers) + " of " +
                                       std::to_string(screens.size()) + " screens");
    return bytes;
}

struct Scene {
    const char* name;
    double goal;
    uint64_t quorvex = 0;
    std::vector<Screen> screens;
};

void report(Scene& scene) {
    uint64_t curses = ncurses_bytes(scene.screens);
    double ratio = curses ? double(scene.quorvex) / double(curses) : 0;
    size_t frames = scene.screens.size() - 1;
    std::printf("   %-34s %4zu screens: QUORVEX %7llu bytes (%6.1f a screen), ncurses %7llu (%6.1f): "
                "%.3fx (goal %.2fx or less)\n", scene.name, frames, (unsigned long long)scene.quorvex,
                double(scene.quorvex) / double(frames), (unsigned long long)curses,
                double(curses) / double(frames), ratio, scene.goal);
}

void byte_scenes() {
    std::printf("3. bytes after the first screen, QUORVEX against ncurses drawing the same screens:\n");
    {
        Scene scene{"minidemo \"HALLO\" open and close", 0.9, 0, {}};
        Session s({QUORVEX_MINIDEMO}, {});
        s.wait_for([&] { return s.shows("Start Maus-Minidemo"); }, 5000, "minidemo");
        s.settle(100);
        scene.screens.push_back(s.screen());
        const uint64_t before = s.bytes();
        for (int i = 0; i < 40; ++i) {
            int col = 1 + (i * 7) % 80, row = 1 + (i * 3) % 25;
            s.send("\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + "M\x1b[<0;" +
                   std::to_string(col) + ";" + std::to_string(row) + "m");
            s.wait_for([&] { return s.shows("HALLO"); }, 3000, "HALLO");
            s.settle(30);
            scene.screens.push_back(s.screen());
            s.send("x");
            s.wait_for([&] { return !s.shows("HALLO"); }, 3000, "HALLO gone");
            s.settle(30);
            scene.screens.push_back(s.screen());
        }
        scene.quorvex = s.bytes() - before;
        s.send("\x1b");
        report(scene);
    }
    {
        Scene scene{"mousecheck pointer moves", 0.8, 0, {}};
        Session s({QUORVEX_MOUSECHECK}, {});
        s.wait_for([&] { return s.shows("Last Status"); }, 5000, "mousecheck");
        s.settle(100);
        scene.screens.push_back(s.screen());
        const uint64_t before = s.bytes();
        for (int i = 0; i < 100; ++i) {
            int col = 1 + (i * 7) % 80, row = 2 + (i * 3) % 23;
            s.send(sgr_move(35, col, row));
            const std::string want = "X:" + std::to_string(col) + " / Y:" + std::to_string(row) + " ";
            s.wait_for([&] { return s.shows(want); }, 3000, "a pointer move");
            s.settle(20);
            scene.screens.push_back(s.screen());
        }
        scene.quorvex = s.bytes() - before;
        s.send("q");
        report(scene);
    }
    {
        Scene scene{"full repaint of changing text", 0.93, 0, {}};
        Session s({QUORVEX_REPAINT_TEXT}, {});
        s.wait_for([&] { return s.shows("Frame 0 "); }, 5000, "repaint_text");
        s.settle(100);
        scene.screens.push_back(s.screen());
        const uint64_t before = s.bytes();
        for (int i = 1; i <= 40; ++i) {
            s.send(" ");
            const std::string want = "Frame " + std::to_string(i) + " ";
            s.wait_for([&] { return s.shows(want); }, 3000, "a repaint");
            s.settle(20);
            scene.screens.push_back(s.screen());
        }
        scene.quorvex = s.bytes() - before;
        s.send("\x1b");
        report(scene);
    }
}

// Resident memory of a process in KiB (VmRSS), 0 when it cannot be read.
long resident_kib(pid_t pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// 4. The start, QUORVEX's mousecheck against ncurses drawing its first screen.
void start_figures() {
    constexpr int runs = 7;
    std::vector<double> q_first, q_complete, q_rss, n_first, n_complete, n_rss;
    // The screen ncurses draws: mousecheck's first screen as it settles.
    Screen target;
    {
        Session s({QUORVEX_MOUSECHECK}, {});
        s.wait_for([&] { return s.shows("Last Status"); }, 5000, "mousecheck");
        s.settle(300);
        target = s.screen();
        s.send("q");
    }
    const std::string path = std::string(P_tmpdir) + "/quorvex-start-" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) die("cannot write " + path);
    std::fwrite(target.header, sizeof target.header, 1, f);
    std::fwrite(target.cells.data(), sizeof(VtCell), target.cells.size(), f);
    std::fclose(f);
    for (int run = 0; run < runs; ++run) {
        {
            Session s({QUORVEX_MOUSECHECK}, {});
            std::vector<std::pair<int64_t, Screen>> history;
            s.pump_until(now_us() + 5000000, [&](int64_t t) {
                history.emplace_back(t, s.screen());
                return s.shows("Last Status");
            });
            s.settle(300);
            const Screen done = s.screen();
            int64_t complete = 0;
            for (auto& [t, scr] : history)
                if (scr.cells == done.cells && !complete) complete = t;
            if (history.empty() || !complete) die("mousecheck drew no first screen");
            q_first.push_back(double(history.front().first - s.started_us()) / 1000.0);
            q_complete.push_back(double(complete - s.started_us()) / 1000.0);
            q_rss.push_back(double(resident_kib(s.pid())));
            s.send("q");
        }
        {
            Session s({QUORVEX_NCURSES_REPLAY, path, "wait"}, {});
            static const std::string marker = "\x1b]7777\x07";
            int64_t first = 0, complete = 0;
            s.keep_raw(true);
            s.pump_until(now_us() + 5000000, [&](int64_t t) {
                if (!first) first = t;
                if (s.raw().find(marker) != std::string::npos) complete = t;
                return complete != 0;
            });
            if (!complete) die("ncurses_replay drew no screen");
            s.settle(300);
            n_first.push_back(double(first - s.started_us()) / 1000.0);
            n_complete.push_back(double(complete - s.started_us()) / 1000.0);
            n_rss.push_back(double(resident_kib(s.pid())));
            s.send("q");
        }
    }
    std::remove(path.c_str());
    auto line = [](const char* what, const char* unit, double q, double n, double goal) {
        std::printf("   %-34s QUORVEX %7.2f %s, ncurses %7.2f %s: %.2fx", what, q, unit, n, unit, n > 0 ? q / n : 0);
        if (goal > 0) std::printf(" (goal %.2fx or less)", goal);
        std::printf("\n");
    };
    std::printf("4. the start of mousecheck and of ncurses drawing the same screen (medians of %d starts each):\n", runs);
    line("exec to first byte", "ms", median(q_first), median(n_first), 0);
    line("exec to complete first screen", "ms", median(q_complete), median(n_complete), 0.8);
    line("resident memory waiting for a key", "KiB", median(q_rss), median(n_rss), 1.5);
}

}  // namespace

int main(int argc, char** argv) {
    std::string only = argc > 1 ? argv[1] : "";
    std::printf("terminal host at the terminal (pseudo terminal 80 x 25, TERM=xterm-256color, %ld processors)\n",
                sysconf(_SC_NPROCESSORS_ONLN));
    std::fflush(stdout);
    if (only.empty() || only == "live") live_writes();
    std::fflush(stdout);
    if (only.empty() || only == "mouse") mouse_latency();
    std::fflush(stdout);
    if (only.empty() || only == "bytes") byte_scenes();
    std::fflush(stdout);
    if (only.empty() || only == "start") start_figures();
    return 0;
}
