// Line printing cases for both releases: included once by the test program
// of each release; where the releases differ the expectation asks
// earlier_release.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "forms_checks.h"

namespace printer_cases {

using forms_checks::hex;
using forms_checks::line_stream;

enum class Routine { line, nowait };

inline const char* routine_name(Routine r) { return r == Routine::line ? "Line" : "Nowait"; }

inline int16_t print(Routine r, const std::string& text, int16_t printer = 0) {
    return r == Routine::line ? prn_print_line(text.c_str(), printer) : prn_print_line_nowait(text.c_str(), printer);
}

inline const std::vector<Routine> both = {Routine::line, Routine::nowait};

// The bytes of a line whose character at `failed` failed once, printing
// carrying on at `resumed`.
inline std::vector<uint8_t> resumed_stream(const std::string& text, size_t failed, size_t resumed) {
    const std::string sent = text + std::string(1, '\0');
    std::vector<uint8_t> bytes = {0x0D, 0x0A};
    bytes.insert(bytes.end(), sent.begin(), sent.begin() + static_cast<long>(failed) + 1);
    bytes.insert(bytes.end(), sent.begin() + static_cast<long>(resumed), sent.end());
    bytes.push_back(0x0D);
    return bytes;
}

// Statuses: the leading CR and LF and `ok` characters taken, then `failure`.
inline std::vector<uint8_t> failing_at(size_t ok, uint8_t failure) {
    std::vector<uint8_t> statuses(2 + ok, 0x90);
    statuses.push_back(failure);
    return statuses;
}

// Where a row of the screen holds `text` (code page 437), or 0.
inline int find_on_row(const HeadlessHost& host, int row, const std::string& text) {
    const std::string cells = forms_checks::cells(host, 1, row, 80);
    const size_t at = cells.find(text);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

inline const std::string abandon_prompt = " Druckabbruch <ESC>   /  Weiter <beliebige Taste>";

// --- Byte streams with a ready printer. ---

TEST(PrinterStream, ReadyPrinterGetsTheLineWithoutPauses) {
    for (Routine r : both) {
        for (const std::string text : {"", "AB", "Hallo Welt \x84\x94\x81"}) {
            SCOPED_TRACE(std::string(routine_name(r)) + " \"" + text + "\"");
            HeadlessHost& host = forms_checks::boot();
            host.printer_statuses(0, {}, 0x90);
            const int64_t start = host.now_ms();
            EXPECT_EQ(print(r, text), 0);
            EXPECT_EQ(hex(host.printer_bytes(0)), hex(line_stream(text)));
            EXPECT_LT(host.now_ms() - start, 1000) << "a printer that is not busy gets no pause";
            EXPECT_EQ(win_count, 0);
        }
    }
}

// A text longer than a 16-bit index can count (DOS could not hold one) is
// printed once and ends, instead of wrapping round and printing for ever.
TEST(PrinterStream, TextBeyondSixtyFourKilobytesEnds) {
    HeadlessHost& host = forms_checks::boot();
    host.printer_statuses(0, {}, 0x90);
    const std::string text(70000, 'x');
    EXPECT_EQ(prn_print_line_nowait(text.c_str(), 0), 0);
    EXPECT_EQ(host.printer_bytes(0).size(), text.size() + 4);  // CR LF text NUL CR
}

TEST(PrinterStream, PrinterNumberSelectsThePort) {
    for (Routine r : both) {
        SCOPED_TRACE(routine_name(r));
        HeadlessHost& host = forms_checks::boot();
        for (int p = 0; p < 3; ++p) host.printer_statuses(p, {}, 0x90);
        EXPECT_EQ(print(r, "Hi", 2), 0);
        EXPECT_TRUE(host.printer_bytes(0).empty());
        EXPECT_TRUE(host.printer_bytes(1).empty());
        EXPECT_EQ(hex(host.printer_bytes(2)), hex(line_stream("Hi")));
    }
}

// --- prn_init: the raw status of the port, never a dialog, no byte sent. ---

TEST(PrinterInit, ReturnsTheRawStatus) {
    forms_checks::TempFolder folder;
    PcSettings settings = forms_checks::quiet_pc();
    settings.printers[1] = {PrinterSetting::Kind::file, (folder.path() / "lpt2.prn").string()};
    HeadlessHost& host = forms_checks::boot(settings);
    EXPECT_EQ(prn_init(0), 0x01) << "LPT1 is not attached: time-out";
    EXPECT_EQ(prn_init(1), 0x90) << "LPT2 writes to a file: ready";
    host.printer_statuses(2, {0x28});
    EXPECT_EQ(prn_init(2), 0x28) << "paper out and I/O error, reported and not acted on";
    EXPECT_EQ(regs.x.dx, 2);
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(host.printer_bytes(p).empty());
    EXPECT_EQ(win_count, 0);
}

// --- The pause: 1000 ms on the virtual clock after each send the printer
// answered busy (bit 7 clear) without an error bit; never in the nowait
// routine, never for the CR and LF around the line. ---

TEST(PrinterPause, OneSecondPerBusyAnswer) {
    struct PauseCase {
        std::vector<uint8_t> statuses;  // CR, LF, A, B, C, NUL, CR
        int pauses;                     // in prn_print_line
    };
    const std::vector<PauseCase> cases = {
        {{0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90}, 0},
        {{0x90, 0x90, 0x90, 0x10, 0x90, 0x90, 0x90}, 1},  // selected, busy
        {{0x10, 0x00, 0x10, 0x90, 0x00, 0x10, 0x10}, 3},  // the CR and LF are not looked at
        {{0x90, 0x90, 0x30, 0x90, 0x90, 0x90, 0x90}, 1},  // paper out alone is no error here
    };
    for (Routine r : both) {
        for (const PauseCase& c : cases) {
            SCOPED_TRACE(std::string(routine_name(r)) + " " + hex(c.statuses));
            HeadlessHost& host = forms_checks::boot();
            host.printer_statuses(0, c.statuses);
            const int64_t start = host.now_ms();
            EXPECT_EQ(print(r, "ABC"), 0);
            const int64_t elapsed = host.now_ms() - start;
            const int pauses = r == Routine::line ? c.pauses : 0;
            EXPECT_GE(elapsed, 1000 * pauses);
            EXPECT_LT(elapsed, 1000 * pauses + 500);
            EXPECT_EQ(hex(host.printer_bytes(0)), hex(line_stream("ABC"))) << "a busy character is not sent again";
        }
    }
}

// --- Error statuses: which routine runs the dialog, which message it shows
// first, the " FEHLER " window and its prompt. The user carries on; the
// failure at index 0 sends the text again from its start. ---

struct StatusCase {
    Routine routine;
    uint8_t status;
    const char* message;  // the message box, or nullptr for none
    bool dialog;          // the error window appears
};

inline const std::vector<StatusCase> status_cases = {
    {Routine::line, 0x41, " Keine Verbindung zum Drucker", true},
    {Routine::line, 0x01, " Keine Verbindung zum Drucker", true},
    {Routine::line, 0x79, " Keine Verbindung zum Drucker", true},  // bit 0 wins
    {Routine::line, 0x48, " Allg. Druckerfehler", true},
    {Routine::line, 0x50, " Allg. Druckerfehler", true},
    {Routine::line, 0x60, " Drucker : Papierende", true},
    {Routine::line, 0x40, nullptr, true},
    {Routine::nowait, 0x48, " Drucker : \x9A" "bertragungsfehler", true},
    {Routine::nowait, 0x68, " Drucker : Papierende", true},
    {Routine::nowait, 0x78, " Drucker : Papierende", true},
    {Routine::nowait, 0x50, nullptr, true},  // bit 4 is not looked at
    {Routine::nowait, 0x40, nullptr, true},
    {Routine::nowait, 0x41, nullptr, true},
    {Routine::nowait, 0x01, nullptr, false},  // a time-out alone is no error here
    {Routine::nowait, 0x28, nullptr, false},
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << routine_name(c.routine) << " status " << std::hex << int(c.status);
}

class PrinterStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(PrinterStatus, DialogAndMessage) {
    const StatusCase& c = GetParam();
    HeadlessHost& host = forms_checks::boot();
    host.printer_statuses(0, failing_at(0, c.status));
    const auto before = forms_checks::snapshot(host);
    // The " Printer " window of 1.00 stays open beneath the dialogs.
    const int stack = earlier_release ? 1 : 0;

    int message_seen = 0, window_seen = 0;
    if (c.message != nullptr) {
        host.checkpoint([&] {
            message_seen = find_on_row(host, 6, c.message);
            EXPECT_EQ(win_count, stack + 1);
        });
        host.press_key("Space");
    }
    if (c.dialog) {
        host.checkpoint([&] {
            window_seen = 1;
            EXPECT_EQ(forms_checks::cells(host, 6, 4, 8), " FEHLER ");
            const int prompt_row = c.routine == Routine::line ? 6 : 5;
            EXPECT_EQ(forms_checks::cells(host, 5, prompt_row, static_cast<int>(abandon_prompt.size())),
                      abandon_prompt);
            EXPECT_EQ(host.attr_at(5, prompt_row), 0x74) << "red on light grey";
            EXPECT_EQ(host.cursor_col(), 1) << "the key is read at the top left cell";
            EXPECT_EQ(host.cursor_row(), 1);
            EXPECT_EQ(win_count, stack + 1) << "the message box is gone";
        });
        host.press_key("Space");
    }

    const int64_t start = host.now_ms();
    EXPECT_EQ(print(c.routine, "A"), 0);

    EXPECT_TRUE(host.script_done());
    if (c.message != nullptr) {
        EXPECT_NE(message_seen, 0) << "message box with \"" << c.message << "\"";
    }
    EXPECT_EQ(window_seen, c.dialog ? 1 : 0);
    const auto want = c.dialog ? resumed_stream("A", 0, 0) : line_stream("A");
    EXPECT_EQ(hex(host.printer_bytes(0)), hex(want));
    EXPECT_LT(host.now_ms() - start, 1000) << "no pause after an error status";
    EXPECT_EQ(win_count, 0);
    EXPECT_TRUE(forms_checks::snapshot(host) == before) << "every dialog window is gone";
}

INSTANTIATE_TEST_SUITE_P(Statuses, PrinterStatus, ::testing::ValuesIn(status_cases),
                         [](const ::testing::TestParamInfo<StatusCase>& info) {
                             char name[32];
                             std::snprintf(name, sizeof name, "%s%02X", routine_name(info.param.routine),
                                           info.param.status);
                             return std::string(name);
                         });

// --- Carrying on: 2.10 sends the character before the failed one again
// (from the second character on), 1.00 the failed one. ---

TEST(PrinterResume, CarriesOnAtTheResumeIndex) {
    const std::string text = "ABCDEFG";
    for (Routine r : both) {
        for (size_t failed : {size_t{0}, size_t{1}, size_t{5}, text.size()}) {
            SCOPED_TRACE(std::string(routine_name(r)) + " failure at " + std::to_string(failed));
            HeadlessHost& host = forms_checks::boot();
            host.printer_statuses(0, failing_at(failed, 0x40));
            host.press_key("Space");
            EXPECT_EQ(print(r, text), 0);
            size_t resumed = failed;
            if (!earlier_release && failed >= 2) resumed = failed - 1;
            EXPECT_EQ(hex(host.printer_bytes(0)), hex(resumed_stream(text, failed, resumed)));
        }
    }
}

TEST(PrinterResume, UserMayCarryOnAgainAndAgain) {
    HeadlessHost& host = forms_checks::boot();
    host.printer_statuses(0, {0x90, 0x90, 0x90, 0x41, 0x41, 0x90});
    for (int i = 0; i < 2; ++i) {
        host.press_key("Enter");  // the message box
        host.press_key("Enter");  // the error window: carry on
    }
    EXPECT_EQ(prn_print_line("XY", 0), 0);
    // Y fails at index 1 twice; each time printing resumes at index 1.
    EXPECT_EQ(hex(host.printer_bytes(0)), hex({0x0D, 0x0A, 'X', 'Y', 'Y', 'Y', 0x00, 0x0D}));
}

// --- Esc abandons the line: nothing more is sent, no closing CR, and the
// window stack, screen, cursor and colours are as before the call. ---

TEST(PrinterAbandon, EscLeavesTheStackAsItWas) {
    for (Routine r : both) {
        for (uint8_t status : {uint8_t{0x48}, uint8_t{0x40}}) {
            SCOPED_TRACE(std::string(routine_name(r)) + " status " + std::to_string(status));
            HeadlessHost& host = forms_checks::boot();
            win_open(" Anwendung ", 2, 2, 40, 10, 15, 1, 1);
            win_goto(3, 2);
            text_fg = 11;
            const int16_t col = cur_col(), row = cur_row();
            const int16_t bounds[] = {win_left, win_top, win_right, win_bottom};
            const auto before = forms_checks::snapshot(host);

            host.printer_statuses(0, failing_at(2, status));
            if (status == 0x48) host.press_key("Space");  // the message box
            host.press_key("Esc");                        // the error window

            EXPECT_EQ(print(r, "ABCDE"), -1);

            EXPECT_TRUE(host.script_done());
            EXPECT_EQ(hex(host.printer_bytes(0)), hex({0x0D, 0x0A, 'A', 'B', 'C'}));
            EXPECT_EQ(win_count, 1);
            EXPECT_TRUE(forms_checks::snapshot(host) == before) << "the dialogs are gone";
            EXPECT_EQ(cur_col(), col);
            EXPECT_EQ(cur_row(), row);
            EXPECT_EQ(text_fg, 11);
            EXPECT_EQ(text_bg, 1);
            const int16_t after[] = {win_left, win_top, win_right, win_bottom};
            EXPECT_TRUE(std::equal(std::begin(bounds), std::end(bounds), std::begin(after)));
            win_close(win_count);  // the library's globals outlive the next boot
        }
    }
}

// --- 1.00 shows the " Printer " status window while the line is sent; the
// error dialogs open on top of it. 2.10 has none. ---

TEST(PrinterStatusWindow, OnlyTheEarlierReleaseShowsIt) {
    HeadlessHost& host = forms_checks::boot();
    host.printer_statuses(0, failing_at(1, 0x40));
    bool seen = false;
    host.checkpoint([&] {
        seen = true;
        if constexpr (earlier_release) {
            EXPECT_EQ(win_count, 2);
            EXPECT_EQ(forms_checks::cells(host, 62, 20, 9), " Printer ");
            EXPECT_EQ(forms_checks::cells(host, 62, 22, 13), " Drucken Text");
            EXPECT_EQ(host.attr_at(62, 22), 0x74) << "red on light grey";
        } else {
            EXPECT_EQ(win_count, 1);
            EXPECT_EQ(forms_checks::cells(host, 60, 20, 20), std::string(20, ' '));
            EXPECT_EQ(forms_checks::cells(host, 62, 22, 13), std::string(13, ' '));
        }
    });
    host.press_key("Space");
    EXPECT_EQ(prn_print_line("AB", 0), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(win_count, 0);
}

// --- A printer set to a file: every byte of the line is appended to it,
// exactly the line's stream, after what the file already held. ---

TEST(PrinterFileSetting, FileGetsExactlyTheLinesBytes) {
    for (Routine r : both) {
        SCOPED_TRACE(routine_name(r));
        forms_checks::TempFolder folder;
        const std::string path = (folder.path() / "lpt1.prn").string();
        std::FILE* old = std::fopen(path.c_str(), "wb");
        ASSERT_NE(old, nullptr);
        std::fputs("alt\n", old);
        std::fclose(old);
        PcSettings settings = forms_checks::quiet_pc();
        settings.printers[0] = {PrinterSetting::Kind::file, path};
        forms_checks::boot(settings);

        EXPECT_EQ(print(r, "Zeile \x84\x94\x81"), 0);
        EXPECT_EQ(print(r, ""), 0);

        std::FILE* in = std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        std::vector<uint8_t> got;
        for (int c; (c = std::fgetc(in)) != EOF;) got.push_back(static_cast<uint8_t>(c));
        std::fclose(in);
        std::vector<uint8_t> want = {'a', 'l', 't', '\n'};
        for (const std::string text : {"Zeile \x84\x94\x81", ""}) {
            const auto line = line_stream(text);
            want.insert(want.end(), line.begin(), line.end());
        }
        EXPECT_EQ(hex(got), hex(want));
        EXPECT_EQ(win_count, 0);
    }
}

// --- Real ports whose reader fails: the line gets the dialog at the byte
// the port could not pass on, Esc abandons it, and nothing the port did not
// take is reported as printed. A good command still gets every byte. ---

struct FailingPort {
    const char* name;
    PrinterSetting::Kind kind;
    std::string target;            // "{fifo}": a FIFO nobody reads
    size_t length;                 // of the text
    const char* line_message;      // what prn_print_line shows first
    const char* nowait_message;    // what prn_print_line_nowait shows first (nullptr: none)
};

inline const std::vector<FailingPort> failing_ports = {
    {"MissingProgram", PrinterSetting::Kind::command, "/no/such/program", 5, " Allg. Druckerfehler",
     " Drucker : \x9A" "bertragungsfehler"},
    {"ExitThree", PrinterSetting::Kind::command, "exit 3", 80000, " Allg. Druckerfehler",
     " Drucker : \x9A" "bertragungsfehler"},
    {"HeadFiveBytes", PrinterSetting::Kind::command, "head -c 5 >/dev/null", 80000, " Allg. Druckerfehler",
     " Drucker : \x9A" "bertragungsfehler"},
    {"NeverReads", PrinterSetting::Kind::command, "sleep 60", 80000, " Keine Verbindung zum Drucker", nullptr},
    {"FifoWithoutReader", PrinterSetting::Kind::file, "{fifo}", 5, " Keine Verbindung zum Drucker", nullptr},
};

TEST(PrinterPorts, FailingReaderGetsTheDialogNotAPrintedLine) {
    for (Routine r : both) {
        for (const FailingPort& c : failing_ports) {
            SCOPED_TRACE(std::string(routine_name(r)) + " " + c.name);
            forms_checks::TempFolder folder;
            PcSettings settings = forms_checks::quiet_pc();
            std::string target = c.target;
            if (target == "{fifo}") {
                target = (folder.path() / "fifo").string();
                ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
            }
            settings.printers[0] = {c.kind, target};
            settings.printer_timeout_ms = 100;
            HeadlessHost& host = forms_checks::boot(settings);
            const char* message = r == Routine::line ? c.line_message : c.nowait_message;
            int message_seen = 0;
            bool window_seen = false;
            // A port that fills answers busy first: the line routine pauses a
            // second (on the virtual clock) before the byte that times out, and
            // the first check comes after that.
            host.wait(1500);
            if (message != nullptr) {
                host.checkpoint([&] { message_seen = find_on_row(host, 6, message); });
                host.press_key("Space");
            }
            host.checkpoint([&] { window_seen = forms_checks::cells(host, 6, 4, 8) == " FEHLER "; });
            host.press_key("Esc");

            EXPECT_EQ(print(r, std::string(c.length, 'x')), -1);

            EXPECT_TRUE(host.script_done());
            if (message != nullptr) {
                EXPECT_NE(message_seen, 0) << message;
            }
            EXPECT_TRUE(window_seen);
            EXPECT_EQ(win_count, 0);
            forms_checks::boot();  // ends the port before the folder goes
        }
    }
}

TEST(PrinterPorts, GoodCommandPrintsEveryByte) {
    for (Routine r : both) {
        SCOPED_TRACE(routine_name(r));
        forms_checks::TempFolder folder;
        const std::string out = (folder.path() / "out.prn").string();
        PcSettings settings = forms_checks::quiet_pc();
        settings.printers[0] = {PrinterSetting::Kind::command, "cat > '" + out + "'"};
        forms_checks::boot(settings);
        std::string text;
        for (int i = 0; i < 80000; ++i) text += char('A' + i % 26);
        EXPECT_EQ(print(r, text), 0);
        EXPECT_EQ(print(r, "Ende"), 0);
        forms_checks::boot();  // the command gets the end of its input and finishes
        std::FILE* in = std::fopen(out.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        std::vector<uint8_t> got;
        for (int ch; (ch = std::fgetc(in)) != EOF;) got.push_back(static_cast<uint8_t>(ch));
        std::fclose(in);
        std::vector<uint8_t> want = line_stream(text);
        const auto end = line_stream("Ende");
        want.insert(want.end(), end.begin(), end.end());
        EXPECT_TRUE(got == want) << got.size() << " of " << want.size() << " bytes arrived";
    }
}

}  // namespace printer_cases
