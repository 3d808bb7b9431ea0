// Standard output as the DOS console: a program's writes to fds 1 and 2
// land at the PC's cursor as DOS console output; the PC's own messages,
// what comes after the end and what a crash leaves reach the real ones.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "demo_process.h"
#include "headless.h"
#include "machine.h"

namespace {

const std::string program = QUORVEX_CONSOLE_WRITER;

std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The screen alone unless a case asks for the transcript on the real output.
demo_process::Result run_case(const std::string& which, std::map<std::string, std::string> environment = {}) {
    environment["CONSOLE_WRITER_CASE"] = which;
    environment.emplace("QUORVEX_TRANSCRIPT", "0");
    return demo_process::run(program, "", environment);
}

TEST(ConsoleProgram, EveryKindOfWriteLandsAtTheCursorAsDosShowsIt) {
    demo_process::Result run = run_case("text");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, "") << "nothing the program wrote may reach the real output";
    const std::string screen = run.dump("final");
    ASSERT_FALSE(screen.empty());
    const std::string rows[] = {
        "printf puts",
        "cout 42",
        "write(1)",
        "stderr",
        "a       b       c",   // tabs to the next multiple of 8 columns
        "1234567 X",
        "XYcdef",              // CR goes back to the start of the line
        "aZc",                 // BS goes back without erasing
        "bell!",               // BEL shows no glyph
        "\x81\xDB\xC4",        // code page 437 bytes as they are
        "cursor after printf: row 0 col 6",  // printf without a newline, no fflush
    };
    for (int r = 1; r <= 11; ++r)
        EXPECT_EQ(demo_process::row_of(screen, r), padded(rows[r - 1])) << "row " << r << "\n" << screen;
    EXPECT_EQ(demo_process::row_of(screen, 12), std::string(80, ' '));
}

// The headless default: the screen shows the writes as DOS does, and the
// real standard output gets every byte as the program wrote it, in order,
// fds 1 and 2 alike, once.
TEST(ConsoleProgram, TheTranscriptCopiesEveryWriteToTheRealOutput) {
    demo_process::Result run = demo_process::run(program, "", {{"CONSOLE_WRITER_CASE", "text"}});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output,
              "printf puts\ncout 42\nwrite(1)\nstderr\na\tb\tc\n1234567\tX\nabcdef\rXY\nabc\b\bZ\n"
              "bell\a!\n\x81\xDB\xC4\ncursor after printf: row 0 col 6\n");
    const std::string screen = run.dump("final");
    EXPECT_EQ(demo_process::row_of(screen, 1), padded("printf puts")) << screen;
    EXPECT_EQ(demo_process::row_of(screen, 11), padded("cursor after printf: row 0 col 6")) << screen;
}

TEST(ConsoleProgram, TheScreenScrollsAtTheBottomRow) {
    demo_process::Result run = run_case("scroll");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string screen = run.dump("final");
    // 30 lines, each ending in a line feed: lines 7-30 on rows 1-24, the cursor on row 25.
    for (int r = 1; r <= 24; ++r)
        EXPECT_EQ(demo_process::row_of(screen, r), padded("line " + std::to_string(r + 6))) << screen;
    EXPECT_EQ(demo_process::row_of(screen, 25), std::string(80, ' '));
}

TEST(ConsoleProgram, UntouchedLeavesStandardOutputAlone) {
    demo_process::Result run = run_case("text", {{"QUORVEX_STDOUT", "untouched"}});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("printf puts\ncout 42\nwrite(1)\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("stderr\n"), std::string::npos) << run.output;
    EXPECT_EQ(demo_process::row_of(run.dump("final"), 1), std::string(80, ' '));
}

TEST(ConsoleProgram, APrintingCommandWritesToTheRealOutput) {
    demo_process::Result run =
        run_case("printer", {{"QUORVEX_LPT1", "command:cat >/dev/null; echo said by the command"}});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // What the command said is kept and passed on after the end, never shown on the PC's screen.
    EXPECT_NE(run.output.find("  | said by the command\n"), std::string::npos) << run.output;
    EXPECT_EQ(demo_process::row_of(run.dump("final"), 1), padded("printing"));
    EXPECT_EQ(demo_process::row_of(run.dump("final"), 2), std::string(80, ' '));
}

TEST(ConsoleProgram, WhatIsWrittenAfterTheEndReachesTheRealOutput) {
    demo_process::Result run = run_case("after");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, "written after the end\n");
    EXPECT_EQ(demo_process::row_of(run.dump("final"), 1), padded("written while the PC runs"));
}

TEST(ConsoleProgram, TheMessagesOfThePcReachTheRealStandardError) {
    demo_process::Result run = run_case("wait");
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.output, "quorvex headless: script ended while the program waits for a key (int 16h function 00h)\n");
    EXPECT_EQ(demo_process::row_of(run.dump("final"), 1), padded("waiting for a key"));

    demo_process::Result restarted = run_case("restart");
    EXPECT_EQ(restarted.exit_code, 99);
    EXPECT_EQ(restarted.output, "quorvex headless: the machine restarted through FFFF:0000\n");

    demo_process::Result refused = run_case("text", {{"QUORVEX_STDOUT", "screen"}});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.output, "quorvex: QUORVEX_STDOUT=screen is not accepted; use console or untouched\n");
}

// The console's last lines are written again after a crash, also those the
// screen already showed: the cause of the crash is not left behind on it.
TEST(ConsoleProgram, ACrashLeavesItsMessageOnTheRealStandardError) {
    struct Case { const char* name; std::string said; } cases[] = {
        {"abort", "the last line\nfatal: the disk is on fire\n"},
        {"terminate", "terminate called after throwing an instance of 'std::runtime_error'\n  what():  nobody catches this\n"},
    };
    for (const Case& c : cases) {
        demo_process::Result run = run_case(c.name);
        EXPECT_EQ(run.exit_code, -1) << c.name << " ends by SIGABRT";
        EXPECT_EQ(run.output, c.said) << c.name;
    }
}

// A sanitizer's report ends the program without a signal (after its death
// callback): the report is written again on the real standard error.
TEST(ConsoleProgram, ASanitizerReportReachesTheRealStandardError) {
#ifndef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "needs the sanitizer build (QUORVEX_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer)";
#else
    const std::pair<const char*, const char*> cases[] = {
        {"overflow", "ERROR: AddressSanitizer: heap-use-after-free"},
        {"undefined", "runtime error: signed integer overflow"},
    };
    for (const auto& [which, report] : cases) {
        demo_process::Result run = run_case(which);
        EXPECT_NE(run.exit_code, 0) << which;
        EXPECT_NE(run.output.find("before the overflow\n"), std::string::npos) << which << ": " << run.output;
        EXPECT_NE(run.output.find(report), std::string::npos) << which << ": " << run.output;
    }
#endif
}

// --- In this process: the pump, the bell and the fds coming back. ---

ino_t inode_of(int fd) {
    struct stat st {};
    fstat(fd, &st);
    return st.st_ino;
}

PcSettings console_settings() {
    PcSettings s;
    s.standard_output = StdoutKind::console;
    return s;
}

void write_out(const char* text) {
    ssize_t ignored = write(1, text, std::strlen(text));
    (void)ignored;
}

TEST(ConsoleOutput, OnlyABootThatAsksTakesTheFdsAndAReplacementGivesThemBack) {
    const ino_t out = inode_of(1), err = inode_of(2);
    pc_boot_headless();
    EXPECT_EQ(inode_of(1), out);
    EXPECT_EQ(inode_of(2), err);
    pc_boot_headless(console_settings());
    const bool taken = inode_of(1) != out && inode_of(2) != err;
    pc_boot_headless();
    EXPECT_TRUE(taken);
    EXPECT_EQ(inode_of(1), out);
    EXPECT_EQ(inode_of(2), err);
}

TEST(ConsoleOutput, PumpFromAnotherThreadWaitsWhileTheProgramIsInsideThePc) {
    HeadlessHost& host = pc_boot_headless(console_settings());
    write_out("spinning");
    bool inside = true, after = false;
    std::string row_inside;
    {
        // The program's thread inside a service: the pump leaves the screen alone.
        std::lock_guard<PcLock> hold(pc_lock());
        std::thread([&] { inside = console_pump(); }).join();
        row_inside = host.row_text(1);
    }
    std::thread([&] { after = console_pump(); }).join();
    const std::string row_after = host.row_text(1);
    const bool again = console_pump();
    pc_boot_headless();  // the fds back before anything is reported
    EXPECT_FALSE(inside);
    EXPECT_EQ(row_inside, std::string(80, ' '));
    EXPECT_TRUE(after);
    EXPECT_EQ(row_after, padded("spinning"));
    EXPECT_FALSE(again) << "nothing was left to move";
}

TEST(ConsoleOutput, APumpingThreadAndTheProgramShareTheScreenSafely) {
    HeadlessHost& host = pc_boot_headless(console_settings());
    std::atomic<bool> stop{false};
    std::thread pumper([&] {
        while (!stop.load()) console_pump();
    });
    Regs r{};
    for (int i = 0; i < 200; ++i) {
        write_out("x");
        r.h.ah = 0x03;  // the cursor: the program's own entries pump too
        pc_int86(0x10, &r, &r);
    }
    stop.store(true);
    pumper.join();
    console_pump();
    const std::string screen = host.screen_text();
    const int col = host.cursor_col(), row = host.cursor_row();
    pc_boot_headless();
    size_t xs = 0;
    for (char c : screen) xs += c == 'x';
    EXPECT_EQ(xs, 200u);
    EXPECT_EQ(row, 3);  // 200 = 2 * 80 + 40
    EXPECT_EQ(col, 41);
}

TEST(ConsoleOutput, BellSoundsTheSpeakerBriefly) {
    HeadlessHost& host = pc_boot_headless(console_settings());
    host.set_clock_ms(100'000);
    write_out("\a");
    console_pump();
    const std::vector<ToneRecord> sounding = host.tones();
    host.set_clock_ms(100'400);
    console_pump();
    const int64_t still = host.tones().empty() ? 0 : host.tones()[0].length_ms;
    host.set_clock_ms(100'500);
    console_pump();
    const std::vector<ToneRecord> ended = host.tones();
    const int col = host.cursor_col();
    pc_boot_headless();
    ASSERT_EQ(sounding.size(), 1u);
    EXPECT_EQ(sounding[0].start_ms, 100'000);
    EXPECT_NEAR(sounding[0].hz, 1193182.0 / 1331, 1e-9);
    EXPECT_EQ(still, -1) << "still sounding before 31/64 second";
    ASSERT_EQ(ended.size(), 1u);
    // Off at the first pump once 31/64 second has passed.
    EXPECT_GE(ended[0].length_ms, 1000 * 31 / 64);
    EXPECT_LE(ended[0].length_ms, 501);
    EXPECT_EQ(col, 1) << "the bell moves no cursor";
}

}  // namespace
