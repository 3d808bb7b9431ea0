// The terminal host's keyboard modes on a pseudo terminal that plays a
// terminal speaking the kitty keyboard protocol: the host asks, pushes the
// flags once the terminal has answered, and pops them (with the other modes
// reset) on every way out: the end of the program, a signal, and while it
// is stopped by SIGTSTP, pushing them again on SIGCONT. And the modes as
// the terminal had them, learned from its answers, given back so.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pty.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr const char* query = "\x1b[?u\x1b[c";
constexpr const char* mode_queries =
    "\x1b[?1036$p\x1b[?66$p\x1b[?2004$p\x1b[?1000$p\x1b[?1002$p\x1b[?1003$p\x1b[?1006$p\x1b[?7$p\x1b[?25$p"
    "\x1b[?67$p\x1b[?4m";
constexpr const char* modes_set = "\x1b[?2004h\x1b=";
// Once the terminal has told it has them: Alt sends Esc, modifyOtherKeys.
constexpr const char* later_set = "\x1b[?1036h\x1b[>4;2m\x1b[?4m\x1b[c";
// With no answer about them: the keypad's numeric codes and no bracketed
// paste, as every terminal starts; Alt sends Esc and modifyOtherKeys,
// which terminals start with differently, never changed.
constexpr const char* modes_reset = "\x1b>\x1b[?2004l";
constexpr const char* push = "\x1b[>31u";
constexpr const char* pop = "\x1b[<u";

// minidemo on the host side of a pseudo terminal, in a process group of its
// own under a session leader, so that SIGTSTP stops it as in a shell's job.
class PtyProgram {
public:
    // minidemo, or keylog writing to log (it ends on Ctrl+Q, a key that
    // needs no wait to tell it from a sequence).
    explicit PtyProgram(const char* log = nullptr) {
        int pid_pipe[2];
        if (pipe(pid_pipe) != 0) return;
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        leader_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (leader_ == 0) {
            close(pid_pipe[0]);
            signal(SIGTTOU, SIG_IGN);
            pid_t job = fork();
            if (job == 0) {
                setpgid(0, 0);
                tcsetpgrp(0, getpid());
                setenv("TERM", "xterm-256color", 1);
                setenv("QUORVEX_HOST", "terminal", 1);
                unsetenv("QUORVEX_SCRIPT");
                if (log) {
                    execl(QUORVEX_KEYLOG, QUORVEX_KEYLOG, log, nullptr);
                } else {
                    execl(QUORVEX_MINIDEMO, QUORVEX_MINIDEMO, nullptr);
                }
                _exit(127);
            }
            ssize_t ignored = write(pid_pipe[1], &job, sizeof job);
            (void)ignored;
            int status = 0;
            while (waitpid(job, &status, 0) < 0) {
            }
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        close(pid_pipe[1]);
        if (leader_ > 0 && read(pid_pipe[0], &job_, sizeof job_) != sizeof job_) job_ = -1;
        close(pid_pipe[0]);
    }

    ~PtyProgram() {
        if (job_ > 0) kill(job_, SIGKILL);
        if (leader_ > 0) waitpid(leader_, nullptr, 0);
        if (master_ >= 0) close(master_);
    }

    bool started() const { return leader_ > 0 && job_ > 0; }

    // Waits until the program is stopped (state T); true when it is.
    bool wait_stopped() const {
        std::string path = "/proc/" + std::to_string(job_) + "/stat";
        for (int i = 0; i < 1000; ++i) {
            if (FILE* f = std::fopen(path.c_str(), "r")) {
                char state = 0;
                int matched = std::fscanf(f, "%*d (%*[^)]) %c", &state);
                std::fclose(f);
                if (matched == 1 && state == 'T') return true;
            }
            usleep(10000);
        }
        return false;
    }
    pid_t job() const { return job_; }

    // Reads until `text` appears after what earlier waits took; true when it
    // did within 10 seconds.
    bool wait_for(const std::string& text) {
        for (int i = 0; i < 1000; ++i) {
            if (size_t at = output_.find(text, taken_); at != std::string::npos) {
                last_ = output_.substr(taken_, at + text.size() - taken_);
                taken_ = at + text.size();
                return true;
            }
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 10) > 0) {
                char buf[4096];
                ssize_t n = read(master_, buf, sizeof buf);
                if (n > 0) output_.append(buf, size_t(n));
                if (n <= 0 && !(p.revents & POLLIN)) return false;
            }
        }
        return false;
    }

    // What the last successful wait read, up to and with its text.
    const std::string& last() const { return last_; }
    // All the program wrote so far.
    const std::string& output() const { return output_; }

    void type(const std::string& bytes) {
        ssize_t ignored = write(master_, bytes.data(), bytes.size());
        (void)ignored;
    }

    // The program's exit status as the leader passes it on; -1 when it has
    // not ended within 10 seconds.
    int exit_status() {
        for (int i = 0; i < 1000; ++i) {
            wait_for("\x01never");  // keeps the terminal's output flowing
            int status = 0;
            if (waitpid(leader_, &status, WNOHANG) == leader_) {
                leader_ = -1;
                job_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            // Once the program has closed the terminal, reads fail at once:
            // give the leader time to pass the status on.
            usleep(10000);
        }
        return -1;
    }

private:
    int master_ = -1;
    pid_t leader_ = -1;
    pid_t job_ = -1;
    std::string output_;
    size_t taken_ = 0;
    std::string last_;
};

// Starts the program, answers the query as kitty does and waits for the push.
void start_with_kitty(PtyProgram& p) {
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for(query)) << "the host asks what the terminal gives";
    EXPECT_NE(p.last().find(modes_set), std::string::npos) << "paste, keypad";
    EXPECT_EQ(p.last().find(push), std::string::npos) << "no push before the answer";
    p.type("\x1b[?0u\x1b[?62;22c");
    ASSERT_TRUE(p.wait_for(push)) << "the flags are pushed once the terminal has answered";
}

TEST(TerminalModes, KittyFlagsPoppedAtTheEndAndWhileStopped) {
    PtyProgram p;
    start_with_kitty(p);

    kill(p.job(), SIGTSTP);
    ASSERT_TRUE(p.wait_for(pop)) << "stopped: the flags are popped";
    EXPECT_TRUE(p.wait_for(modes_reset));
    ASSERT_TRUE(p.wait_stopped());
    kill(p.job(), SIGCONT);
    ASSERT_TRUE(p.wait_for(modes_set)) << "resumed: the modes are set again";
    ASSERT_TRUE(p.wait_for(push)) << "resumed: the flags are pushed again";

    // Esc pressed and let go, in kitty's encoding: minidemo ends.
    p.type("\x1b[27u\x1b[27;1:3u");
    ASSERT_TRUE(p.wait_for(pop)) << "the end pops the flags";
    // Both the stop's handler and SIGCONT's take the terminal again; one
    // pop at the end must leave the terminal's stack as it was.
    EXPECT_EQ(p.last().find(push), std::string::npos) << "pushed once on the return";
    EXPECT_TRUE(p.wait_for(modes_reset));
    EXPECT_EQ(p.exit_status(), 0);
}

TEST(TerminalModes, KittyFlagsPoppedWhenASignalEndsTheProgram) {
    PtyProgram p;
    start_with_kitty(p);
    kill(p.job(), SIGTERM);
    ASSERT_TRUE(p.wait_for("\x18")) << "CAN ends a sequence the signal may have cut short";
    ASSERT_TRUE(p.wait_for(pop));
    EXPECT_TRUE(p.wait_for(modes_reset));
    EXPECT_EQ(p.exit_status(), 128 + SIGTERM);
}

TEST(TerminalModes, NoAnswerNoPushAndNoPop) {
    PtyProgram p;
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for(query));
    p.type("\x1b[?62;22c");  // only the device attributes: no kitty protocol
    p.type("\x1b");          // Esc ends minidemo
    ASSERT_TRUE(p.wait_for(modes_reset));
    EXPECT_EQ(p.last().find(push), std::string::npos);
    EXPECT_EQ(p.last().find(pop), std::string::npos);
    ASSERT_TRUE(p.wait_for("\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?7h"));
    EXPECT_TRUE(p.wait_for("\x1b[?25h"));
    EXPECT_EQ(p.exit_status(), 0);
    const std::string& all = p.output();
    EXPECT_EQ(all.find("\x1b[>4"), std::string::npos) << "modifyOtherKeys with no answer is left alone";
    EXPECT_EQ(all.find("\x1b[?1036h"), std::string::npos) << "Alt sends Esc with no answer is left alone";
    EXPECT_EQ(all.find("\x1b[?1036l"), std::string::npos);
    EXPECT_EQ(all.find('\x18'), std::string::npos) << "no CAN on a normal end";
}

// Each mode given back as the terminal answered it was: xterm's, VTE's
// (Alt sends Esc set, bracketed paste reset) and rxvt-unicode's (Alt
// sends Esc unknown, no modifyOtherKeys). Where the answers allow it the
// host sets Alt sends Esc and modifyOtherKeys; it undoes only that.
TEST(TerminalModes, ModesGivenBackAsTheTerminalHadThem) {
    struct Terminal {
        const char* name;
        std::string answers;
        bool later;  // the answers allow the later setup (xterm's)
        std::string keyboard_back;
        std::string mouse_back;
    } table[] = {
        {"xterm",
         "\x1b[?1036;2$y\x1b[?66;2$y\x1b[?2004;2$y\x1b[?1000;2$y\x1b[?1002;2$y\x1b[?1003;2$y\x1b[?1006;2$y"
         "\x1b[?7;1$y\x1b[?25;1$y\x1b[?67;2$y\x1b[>4;0m\x1b[?64;1;2c",
         true, "\x1b>\x1b[?2004l\x1b[>4;0m\x1b[?1036l", "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?7h"},
        {"VTE, paste on and the cursor hidden before",
         "\x1b[?1036;1$y\x1b[?66;2$y\x1b[?2004;1$y\x1b[?1000;2$y\x1b[?1002;2$y\x1b[?1003;2$y\x1b[?1006;2$y"
         "\x1b[?7;1$y\x1b[?25;2$y\x1b[?67;4$y\x1b[?65;1;9c",
         false, "\x1b>\x1b[?2004h", "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?7h"},
        {"rxvt-unicode", "\x1b[?1036;0$y\x1b[?66;2$y\x1b[?2004;2$y\x1b[?1000;2$y\x1b[?7;1$y\x1b[?1;2c",
         false, "\x1b>\x1b[?2004l\x1b[", "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?7h"},
    };
    char log[] = "/tmp/quorvex-modes-XXXXXX";
    int fd = mkstemp(log);
    ASSERT_GE(fd, 0);
    close(fd);
    for (const Terminal& t : table) {
        PtyProgram p(log);
        ASSERT_TRUE(p.started());
        ASSERT_TRUE(p.wait_for(query)) << t.name;
        EXPECT_NE(p.output().find(mode_queries), std::string::npos) << t.name << ": the modes asked first";
        EXPECT_LT(p.output().find(mode_queries), p.output().find(modes_set)) << t.name;
        if (t.later) {
            p.type(t.answers);
            ASSERT_TRUE(p.wait_for(later_set)) << t.name;
            p.type("\x1b[>4;2m\x1b[?64;1;2c");  // the level now
        } else {
            p.type(t.answers);
        }
        p.type("\x11");  // Ctrl+Q ends keylog
        ASSERT_TRUE(p.wait_for(t.keyboard_back)) << t.name;
        ASSERT_TRUE(p.wait_for(t.mouse_back)) << t.name;
        EXPECT_EQ(p.exit_status(), 0) << t.name;
        const std::string& all = p.output();
        const bool hidden_before = t.answers.find("?25;2$y") != std::string::npos;
        EXPECT_EQ(all.find("\x1b[?25h", all.find(t.mouse_back)) == std::string::npos, hidden_before) << t.name;
        if (!t.later) {
            EXPECT_EQ(all.find("1036"), all.find(mode_queries) + 3) << t.name << ": Alt sends Esc only asked about";
            EXPECT_EQ(all.find("\x1b[>4"), std::string::npos) << t.name;
        }
        EXPECT_EQ(all.find('\x18'), std::string::npos) << t.name << ": no CAN on a normal end";
    }
    unlink(log);
}

}  // namespace
