// Printer ports whose reader fails: a command that cannot start, ends with
// an error, stops reading or never reads, a FIFO nobody reads. The program
// never hangs, a byte the port could not pass on is never answered as taken,
// and what was lost is reported on standard error at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "headless.h"
#include "pc.h"
#include "printer_command.h"
#include "printer_bios.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A status that says the byte was taken: not busy, or busy without an error bit.
bool taken(uint8_t status) { return (status & 0x49) == 0; }

std::string temp_path(const std::string& name) {
    return ::testing::TempDir() + "quorvex_faults_" + std::to_string(getpid()) + "_" + name;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

PcSettings lpt1(PrinterSetting::Kind kind, const std::string& target, int timeout_ms = 200) {
    PcSettings s;
    s.mouse = MouseKind::none;
    s.printers[0] = PrinterSetting{kind, target};
    s.printer_timeout_ms = timeout_ms;
    return s;
}

// Sends up to `count` bytes to LPT1 and stops at the first one not taken.
struct Sent {
    size_t taken = 0;
    uint8_t refused = 0x90;  // the status that refused a byte (90h: none was)
};
Sent send_until_refused(size_t count) {
    Sent s;
    for (size_t i = 0; i < count; ++i) {
        uint8_t status = printer(0x00, 0, uint8_t('a' + i % 26));
        if (!taken(status)) {
            s.refused = status;
            return s;
        }
        ++s.taken;
    }
    return s;
}

// Reads the status of LPT1 until it holds `bit`, for at most two real seconds.
uint8_t status_with(uint8_t bit) {
    uint8_t status = 0;
    for (int i = 0; i < 400; ++i) {
        status = printer(0x02, 0);
        if (status & bit) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

// Ends the machine's printers (a reboot does) and returns what they reported.
std::string end_report() {
    CaptureStderr();
    pc_boot_headless();
    return GetCapturedStderr();
}

// More than the pipe (64 KiB) and the port's queue hold together.
constexpr size_t long_line = 200000;

// --- Commands whose bytes do not arrive: each is refused with an I/O error
// (48h) once the port knows, and the end report names port, command and
// what went wrong. ---

struct FailingCommand {
    const char* name;
    std::string command;
    bool refused_at_start;    // function 01h and the first byte already fail
    std::string report_says;  // part of the end report
};

TEST(PrinterFaults, FailingCommandsAreRefusedAndReported) {
    const std::string out = temp_path("head.txt");
    const std::string plain = temp_path("plain.txt");
    { std::ofstream(plain) << "no program\n"; }
    chmod(plain.c_str(), 0644);
    const std::vector<FailingCommand> cases = {
        {"missing path", "/no/such/program", true, "/no/such/program: no such program"},
        {"missing on PATH", "no-such-printer-program -P x", true, "no-such-printer-program: no such program on PATH"},
        {"not executable", plain, true, plain + ": not an executable file"},
        {"exit 3", "exit 3", false, "the command exited with status 3"},
        {"head -c 5", "head -c 5 > '" + out + "'", false, "the command stopped reading its input"},
        {"missing after a pipe", "cat | /no/such/filter", false, "the command exited with status 127"},
    };
    for (const FailingCommand& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(out.c_str());
        CaptureStderr();
        pc_boot_headless(lpt1(PrinterSetting::Kind::command, c.command, 3000));
        if (c.refused_at_start) {
            EXPECT_EQ(printer(0x01, 0), 0x48) << "initialising starts nothing";
        }
        Sent s = send_until_refused(long_line);
        EXPECT_EQ(s.refused, 0x48) << "I/O error, with acknowledge for the line routines";
        if (c.refused_at_start) {
            EXPECT_EQ(s.taken, 0u) << "not even the first byte";
        }
        EXPECT_EQ(printer(0x02, 0), 0x48) << "the port stays failed";
        EXPECT_EQ(GetCapturedStderr(), "") << "nothing of the shell's reaches the screen while the program runs";

        std::string report = end_report();
        EXPECT_NE(report.find("quorvex: LPT1 (command:" + c.command + "): "), std::string::npos) << report;
        EXPECT_NE(report.find(c.report_says), std::string::npos) << report;
        if (c.command.rfind("head", 0) == 0) {
            EXPECT_EQ(contents(out), "abcde") << "head took five bytes";
        }
    }
    std::remove(out.c_str());
    std::remove(plain.c_str());
}

// The first word decides before any shell starts; what the shell would
// expand or redirect first is left to the shell.
TEST(PrinterFaults, CommandCheckJudgesTheFirstWord) {
    struct Case {
        const char* command;
        const char* problem;  // "" when it may start
    } cases[] = {
        {"cat > /dev/null", ""},
        {"  /bin/cat -", ""},
        {"exit 3", ""},
        {"if true; then cat; fi", ""},
        {"LANG=C cat", ""},
        {"\"$HOME/bin/lpr\" -P x", ""},
        {"> /dev/null cat", ""},
        {"(cat)", ""},
        {"/no/such/program", "/no/such/program: no such program"},
        {"no-such-printer-program", "no-such-printer-program: no such program on PATH"},
        {"LANG=C no-such-printer-program -P x", "no-such-printer-program: no such program on PATH"},
        {"/tmp", "/tmp: not an executable file"},
    };
    for (const Case& c : cases) EXPECT_EQ(printer_command_problem(c.command), c.problem) << c.command;
}

// A short line goes into the pipe before `exit 3` has ended: the bytes were
// taken, the next status tells the fault, the report counts them as lost.
TEST(PrinterFaults, BytesTakenBeforeTheCommandFailedAreReportedLost) {
    pc_boot_headless(lpt1(PrinterSetting::Kind::command, "sleep 0.1; exit 3", 3000));
    Sent s = send_until_refused(10);
    EXPECT_EQ(s.taken, 10u) << "the pipe took them";
    EXPECT_EQ(status_with(0x08), 0x48) << "the next status call knows";
    EXPECT_EQ(printer(0x00, 0, 'z'), 0x48);
    std::string report = end_report();
    EXPECT_NE(report.find("10 bytes taken for printing did not arrive"), std::string::npos) << report;
    EXPECT_NE(report.find("status 3"), std::string::npos) << report;
}

// --- A command that never reads: the port fills, answers busy, then times
// out on the PC's clock; the program goes on, and at the end the command is
// stopped and the user told. ---

TEST(PrinterFaults, ReaderThatNeverReadsTimesOutAndIsStoppedAtTheEnd) {
    HeadlessHost& host = pc_boot_headless(lpt1(PrinterSetting::Kind::command, "sleep 60", 100));
    const auto real_start = std::chrono::steady_clock::now();
    const int64_t start = host.now_ms();
    Sent s = send_until_refused(long_line);
    EXPECT_GE(s.taken, 4096u) << "the pipe and the queue take bytes at first";
    EXPECT_LT(s.taken, long_line);
    EXPECT_GE(host.now_ms() - start, 100) << "the byte that found no room waited on the PC's clock";
    EXPECT_EQ(printer(0x02, 0), 0x10) << "busy (bit 7 clear), selected";
    const int64_t before = host.now_ms();
    EXPECT_EQ(printer(0x00, 0, 'x'), 0x51) << "time-out, with acknowledge: not taken";
    EXPECT_EQ(host.now_ms(), before) << "at once: the printer still has not taken a byte since its time-out";
    EXPECT_EQ(s.refused, 0x51);
    EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::seconds(5));

    const auto end_start = std::chrono::steady_clock::now();
    std::string report = end_report();
    EXPECT_LT(std::chrono::steady_clock::now() - end_start, std::chrono::seconds(3)) << "the end is bounded";
    EXPECT_NE(report.find("quorvex: LPT1 (command:sleep 60): "), std::string::npos) << report;
    EXPECT_NE(report.find("did not take the last bytes within 100 ms"), std::string::npos) << report;
    EXPECT_NE(report.find("stopped with SIGTERM"), std::string::npos) << report;
    EXPECT_NE(report.find("bytes taken for printing did not arrive"), std::string::npos) << report;
}

// A printer that stopped reading costs the program one time-out: after it
// the port answers time-out at once until it takes a byte again, so a
// program printing 1,000 lines through DOS (which writes a device byte by
// byte on the PC) reaches its printer dialog within the time-out, and the
// end report counts every byte the port never took.
TEST(PrinterFaults, StalledReaderCostsOneTimeOutForAThousandLines) {
    HeadlessHost& host = pc_boot_headless(lpt1(PrinterSetting::Kind::command, "sleep 60", 200));
    const auto real_start = std::chrono::steady_clock::now();
    const int64_t start = host.now_ms();
    constexpr uint16_t seg = 0x2000, name_at = 0x0000, line_at = 0x0100;
    const char prn[] = "PRN";
    for (uint16_t i = 0; i < sizeof prn; ++i) pc_pokeb(seg, uint16_t(name_at + i), uint8_t(prn[i]));
    std::string line(78, 'x');
    line += "\r\n";
    for (uint16_t i = 0; i < line.size(); ++i) pc_pokeb(seg, uint16_t(line_at + i), uint8_t(line[i]));
    Regs r{};
    SegRegs sr{};
    sr.ds = sr.es = seg;
    r.x.ax = 0x3D01;  // open PRN for writing
    r.x.dx = name_at;
    pc_int86x(0x21, &r, &r, &sr);
    ASSERT_EQ(r.x.cflag, 0);
    const uint16_t handle = r.x.ax;
    size_t written = 0, short_writes = 0, taken_after_refusal = 0;
    for (int i = 0; i < 1000; ++i) {
        Regs w{};
        w.x.ax = 0x4000;
        w.x.bx = handle;
        w.x.cx = uint16_t(line.size());
        w.x.dx = line_at;
        pc_int86x(0x21, &w, &w, &sr);
        if (!w.x.cflag) written += w.x.ax;
        if (short_writes > 0 && !w.x.cflag) taken_after_refusal += w.x.ax;
        if (w.x.cflag || w.x.ax < line.size()) ++short_writes;
    }
    const int64_t waited = host.now_ms() - start;
    EXPECT_GE(waited, 200) << "the first byte that found no room waited the whole time-out";
    EXPECT_LT(waited, 600) << "and the ones after it none";
    EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::seconds(5));
    EXPECT_GE(written, 4096u) << "the pipe and the queue took bytes at first";
    EXPECT_LT(written, 80000u);
    EXPECT_EQ(short_writes, 1000 - written / line.size()) << "every write after the first short one is refused";
    EXPECT_EQ(taken_after_refusal, 0u);
    // Each refused write offered the port one byte, which it did not take.
    std::string report = end_report();
    EXPECT_NE(report.find("; " + std::to_string(short_writes) + " bytes sent to the printer were not taken"),
              std::string::npos)
        << report;
}

TEST(PrinterFaults, CommandThatIgnoresSigtermIsKilled) {
    pc_boot_headless(lpt1(PrinterSetting::Kind::command, "trap '' TERM; cat >/dev/null; sleep 60", 100));
    EXPECT_EQ(printer(0x00, 0, 'a'), 0x90);
    std::string report = end_report();
    EXPECT_NE(report.find("killed with SIGKILL"), std::string::npos) << report;
}

TEST(PrinterFaults, LongWaitAtTheEndIsAnnounced) {
    pc_boot_headless(lpt1(PrinterSetting::Kind::command, "sleep 60", 1200));
    EXPECT_EQ(printer(0x00, 0, 'a'), 0x90);
    std::string report = end_report();
    const size_t notice = report.find("quorvex: LPT1 (command:sleep 60): waiting up to 1200 ms for the command to finish\n");
    EXPECT_EQ(notice, 0u) << report;
    EXPECT_NE(report.find("stopped with SIGTERM"), std::string::npos) << report;
}

// --- A FIFO: with no reader the printer is off (41h, at once); a reader
// makes it print; a reader that goes away makes it fail. ---

TEST(PrinterFaults, FifoWithoutReaderIsAPrinterThatIsOff) {
    const std::string fifo = temp_path("fifo");
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pc_boot_headless(lpt1(PrinterSetting::Kind::file, fifo));
    EXPECT_EQ(printer(0x00, 0, 'a'), 0x41) << "time-out, not selected, not taken";
    EXPECT_EQ(printer(0x01, 0), 0x41);
    EXPECT_EQ(printer(0x02, 0), 0x41);

    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(printer(0x00, 0, 'b'), 0x90) << "switched on: opened again";
    char got[8] = {};
    EXPECT_EQ(read(reader, got, sizeof got), 1);
    EXPECT_EQ(got[0], 'b');
    close(reader);
    EXPECT_EQ(printer(0x02, 0), 0x90) << "it read everything: nothing lost yet";
    EXPECT_EQ(printer(0x00, 0, 'c'), 0x48) << "the reader has gone";
    std::string report = end_report();
    EXPECT_NE(report.find("quorvex: LPT1 (file:" + fifo + "): the reader of the file has gone"), std::string::npos)
        << report;
    std::remove(fifo.c_str());
}

// A FIFO that nobody ever opens for reading: the printout is refused byte
// by byte, and the end report says how much and why.
TEST(PrinterFaults, FifoWithoutReaderCountsWhatItRefused) {
    const std::string fifo = temp_path("fifo_never");
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pc_boot_headless(lpt1(PrinterSetting::Kind::file, fifo));
    for (char c : std::string("Rechnung")) EXPECT_EQ(printer(0x00, 0, uint8_t(c)), 0x41);
    std::string report = end_report();
    EXPECT_NE(report.find("quorvex: LPT1 (file:" + fifo + "): 8 bytes sent to the printer were not taken "
                          "(no reader: the printer was off)"),
              std::string::npos)
        << report;
    std::remove(fifo.c_str());
}

// A restart through FFFF:0000 keeps what a printer command was given: the
// command gets the end of its input and finishes before the process goes.
using PrinterRestartDeathTest = ::testing::Test;

TEST_F(PrinterRestartDeathTest, RestartKeepsWhatTheCommandTook) {
    const std::string out = temp_path("restart.txt");
    std::remove(out.c_str());
    EXPECT_EXIT(
        {
            pc_boot_headless(lpt1(PrinterSetting::Kind::command, "cat > '" + out + "'", 3000));
            for (char c : std::string("Zeile vor dem Neustart\r\n")) printer(0x00, 0, uint8_t(c));
            pc_far_call(FarPtr{0xFFFF, 0x0000});
            std::exit(0);
        },
        ::testing::ExitedWithCode(99), "restarted");
    EXPECT_EQ(contents(out), "Zeile vor dem Neustart\r\n");
    std::remove(out.c_str());
}

// --- The good command still gets every byte, in order, however fast they
// come; what it writes never reaches the screen but is passed on at the end. ---

TEST(PrinterFaults, GoodCommandGetsEveryByte) {
    const std::string out = temp_path("good.txt");
    CaptureStderr();
    pc_boot_headless(lpt1(PrinterSetting::Kind::command, "echo note from the spooler >&2; cat > '" + out + "'", 3000));
    Sent s = send_until_refused(long_line);
    EXPECT_EQ(s.taken, long_line);
    EXPECT_EQ(printer(0x02, 0) & 0x49, 0);
    EXPECT_EQ(GetCapturedStderr(), "");
    std::string report = end_report();
    std::string want;
    for (size_t i = 0; i < long_line; ++i) want += char('a' + i % 26);
    EXPECT_TRUE(contents(out) == want) << contents(out).size() << " bytes arrived";
    EXPECT_EQ(report, "quorvex: LPT1 (command:echo note from the spooler >&2; cat > '" + out +
                          "'): the command wrote:\n  | note from the spooler\n");
    std::remove(out.c_str());
}

// --- At the end of the program (after the host let go of the terminal) the
// loss is reported on standard error. ---

using PrinterEndDeathTest = ::testing::Test;

TEST_F(PrinterEndDeathTest, LossIsReportedWhenTheProgramEnds) {
    EXPECT_EXIT(
        {
            pc_boot_headless(lpt1(PrinterSetting::Kind::command, "sleep 0.05; exit 4", 3000));
            for (char c : std::string("\r\nRechnung\r")) printer(0x00, 0, uint8_t(c));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "quorvex: LPT1 \\(command:sleep 0.05; exit 4\\): the command exited with status 4; "
        "11 bytes taken for printing did not arrive");
}

}  // namespace
