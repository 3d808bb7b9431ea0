// Giving the terminal back while another thread writes to it: a frame in
// progress ends before the restore bytes, and nothing follows them (a
// crash on the program's thread while the render thread draws). The
// "terminal" is a pipe here, so every byte it got can be read back in order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "terminal_signals.h"

namespace {

constexpr const char* restore = "<restored>";

class GiveBack : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe(out_), 0);
        ASSERT_EQ(pipe(in_), 0);
        fcntl(out_[0], F_SETFL, O_NONBLOCK);
        termios modes{};
        terminal_restore_arm(in_[0], out_[1], modes, modes, "", restore, -1);
    }
    void TearDown() override {
        terminal_restore_now();
        terminal_restore_disarm();
        for (int fd : {out_[0], out_[1], in_[0], in_[1]}) close(fd);
    }
    // Writes as the terminal host does: bracketed, nothing once given back.
    void write_frame(const std::string& bytes) {
        if (!terminal_output_begin()) return;
        ssize_t ignored = write(out_[1], bytes.data(), bytes.size());
        (void)ignored;
        terminal_output_end();
    }
    std::string terminal_got() {
        std::string got;
        char buf[256];
        ssize_t n;
        while ((n = read(out_[0], buf, sizeof buf)) > 0) got.append(buf, size_t(n));
        return got;
    }
    int out_[2] = {-1, -1};
    int in_[2] = {-1, -1};
};

TEST_F(GiveBack, AFrameInProgressEndsBeforeTheRestoreBytesAndNoneFollows) {
    std::atomic<bool> inside{false};
    std::thread render([&] {
        ASSERT_TRUE(terminal_output_begin());
        ssize_t ignored = write(out_[1], "<frame", 6);
        inside.store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the rest of the frame comes late
        ignored = write(out_[1], " end>", 5);
        (void)ignored;
        terminal_output_end();
    });
    while (!inside.load()) std::this_thread::yield();
    terminal_restore_now();  // as a crash handler on the program's thread
    render.join();
    write_frame("<next frame>");
    EXPECT_EQ(terminal_got(), std::string("<frame end>") + restore);
    EXPECT_FALSE(terminal_output_begin());
}

TEST_F(GiveBack, AWriteInterruptedOnTheSameThreadDoesNotHoldTheGiveBackForEver) {
    ASSERT_TRUE(terminal_output_begin());  // a signal arrives in the middle of this write
    terminal_restore_now();                // waits a moment, then gives the terminal back
    terminal_output_end();
    EXPECT_EQ(terminal_got(), restore);
}

TEST_F(GiveBack, WritesPassWhileTheProgramHasTheTerminal) {
    write_frame("<frame>");
    terminal_restore_now();
    EXPECT_EQ(terminal_got(), std::string("<frame>") + restore);
}

}  // namespace
