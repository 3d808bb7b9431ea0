// Programs run as on the PC (tests/dos/programs), each a program of its own
// on the headless PC: files in DOS's text mode, system() as COMMAND.COM,
// DOS's handle table and the device NUL, one clock a run can fix, the
// speaker's tones on record, and DOS names in C++.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "demo_process.h"

namespace fs = std::filesystem;

namespace {

std::string program(const char* name) { return std::string(QUORVEX_BINARY_DIR) + "/tests/dos_prog_" + name; }

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A drive of its own for each test: the folder D: stands for.
struct Drive {
    fs::path root;
    explicit Drive(const char* name) {
        root = fs::path(::testing::TempDir()) / ("quorvex_dosrun_" + std::string(name) + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "drive");
    }
    ~Drive() { fs::remove_all(root); }
    fs::path d() const { return root / "drive"; }
    std::map<std::string, std::string> settings(std::map<std::string, std::string> more = {}) const {
        more["QUORVEX_DRIVE_D"] = d().string();
        if (!more.count("QUORVEX_STDOUT")) more["QUORVEX_STDOUT"] = "untouched";
        return more;
    }
};

// The lines of a text, each without its end.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

const char* const text_program_output =
    "reloaded: 4 of 4 lines, 4 the same\n"
    "length: 44\n"
    "tell: 12 14 38 44\n"
    "after seek: third, with a tab\there\n"
    "data: 8 ALPHA,1\n"
    "data: 7 BETA,2\n"
    "binary: 27 bytes 3 CR\n"
    "write: 4\n"
    "text read: 4 LF|\n"
    "setmode: 1\n"
    "binary read: 6\n";

TEST(DosRun, TextModeWritesCrLfAndReadsItBackAsTheEditorWroteIt) {
    Drive drive("text");
    put(drive.d() / "DATA.DAT", "ALPHA,1\r\nBETA,2\r\n\x1aGARBAGE\r\n");
    const fs::path printed = drive.root / "lpt1.prn";
    demo_process::Result r =
        demo_process::run(program("textmode"), "", drive.settings({{"QUORVEX_LPT1", "file:" + printed.string()}}));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    // Lines, positions and the data file's strings as on DOS: no CR in any
    // string, nothing after the 1Ah, ftell the place in the file.
    EXPECT_EQ(r.output, text_program_output);
    EXPECT_EQ(contents(drive.d() / "EDIT.TXT"), "first line\r\n\r\nthird, with a tab\there\r\nlast\r\nappended\r\n");
    EXPECT_EQ(contents(drive.d() / "H.TXT"), "a\r\nb\r\n");
    EXPECT_EQ(contents(drive.d() / "RAW.TXT"), "x\n") << "open with _fmode O_BINARY";
    EXPECT_EQ(contents(drive.d() / "RAW2.TXT"), "y\n") << "fopen with _fmode O_BINARY";
    EXPECT_EQ(contents(printed), "PRINTED LINE\r\nREDIRECTED 7\r\n");
}

TEST(DosRun, TextFilesForLinuxToolsEndInLfAloneAndStillReadCrLf) {
    Drive drive("textlf");
    put(drive.d() / "DATA.DAT", "ALPHA,1\r\nBETA,2\r\n\x1aGARBAGE\r\n");
    const fs::path printed = drive.root / "lpt1.prn";
    demo_process::Result r = demo_process::run(
        program("textmode"), "",
        drive.settings({{"QUORVEX_LPT1", "file:" + printed.string()}, {"QUORVEX_TEXT_FILES", "lf"}}));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    std::string expected = text_program_output;
    // The file is shorter by its CRs: each line's end one byte earlier.
    for (auto [from, to] : {std::pair<const char*, const char*>{"length: 44", "length: 40"},
                            {"tell: 12 14 38 44", "tell: 11 12 35 40"},
                            {"text read: 4 LF|\nsetmode: 1\nbinary read: 6", "text read: 4 LF|\nsetmode: 1\nbinary read: 4"}})
        expected.replace(expected.find(from), std::string(from).size(), to);
    // The seek to 14 now lands inside the third line.
    expected.replace(expected.find("after seek: third, with a tab\there"), 34, "after seek: ird, with a tab\there");
    EXPECT_EQ(r.output, expected);
    EXPECT_EQ(contents(drive.d() / "EDIT.TXT"), "first line\n\nthird, with a tab\there\nlast\nappended\n");
    EXPECT_EQ(contents(printed), "PRINTED LINE\r\nREDIRECTED 7\r\n") << "a printer gets CR LF whatever the files get";
}

TEST(DosRun, SystemIsCommandComOnThePc) {
    Drive drive("command");
    put(drive.d() / "X.TXT", "hello\r\nworld\r\n");
    const fs::path printed = drive.root / "lpt1.prn";
    demo_process::Result r = demo_process::run(
        program("command"), "key Enter\n",
        drive.settings({{"QUORVEX_LPT1", "file:" + printed.string()}, {"QUORVEX_STDOUT", "console"}}));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(contents(drive.d() / "RESULT.TXT"),
              "interpreter: 1\r\ndir: 0\r\ntype: 0\r\nshell text: 1\r\necho: 0\r\nnosuch: 1\r\ncopy: 0\r\nrd: 0\r\n"
              "spawn: 0\r\n");
    EXPECT_EQ(contents(drive.d() / "SPAWN.TXT"), "spawned \r\n") << "spawnl of COMMAND.COM /C";
    // CLS cleared what came before; PAUSE waited for the key; the names
    // that are no command said so.
    const std::string screen = r.dump("final");
    EXPECT_EQ(screen.find("before cls"), std::string::npos) << screen;
    EXPECT_EQ(demo_process::row_of(screen, 1).substr(0, 9), "after cls");
    EXPECT_EQ(demo_process::row_of(screen, 2).substr(0, 31), "Press any key to continue . . .");
    EXPECT_EQ(demo_process::row_of(screen, 3).substr(0, 24), "Bad command or file name");
    EXPECT_EQ(demo_process::row_of(screen, 4).substr(0, 24), "Bad command or file name");
    EXPECT_EQ(demo_process::row_of(screen, 5).substr(0, 4), "done");
    // The run's log has COMMAND.COM's words beside the program's own.
    const size_t said = r.output.find("after cls"), paused = r.output.find("Press any key to continue . . .");
    ASSERT_NE(paused, std::string::npos) << r.output;
    EXPECT_LT(said, paused) << r.output;
    EXPECT_NE(r.output.find("Bad command or file name", paused), std::string::npos) << r.output;
    // TYPE to PRN: the file's bytes at the printer.
    EXPECT_EQ(contents(printed), "hello\r\nworld\r\n");
    // DIR's listing in the file, CR LF at every line's end.
    const std::string listing = contents(drive.d() / "OUT.TXT");
    std::vector<std::string> l = lines_of(listing);
    ASSERT_GE(l.size(), 8u) << listing;
    for (const std::string& line : l) EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
    EXPECT_EQ(l[0], "\r");
    EXPECT_EQ(l[1], " Volume in drive D has no label\r");
    EXPECT_EQ(l[2].substr(0, 25), " Volume Serial Number is ");
    EXPECT_EQ(l[3], " Directory of D:\\\r");
    EXPECT_NE(listing.find("\r\nX        TXT            14 "), std::string::npos) << listing;
    EXPECT_NE(listing.find(" file(s) "), std::string::npos) << listing;
    EXPECT_NE(listing.find(" bytes free\r\n"), std::string::npos) << listing;
    EXPECT_EQ(contents(drive.d() / "LIST.TXT"), "Z.TXT\r\n") << "COPY, then REN, seen by DIR /B";
    EXPECT_FALSE(fs::exists(drive.d() / "NEWDIR")) << "DEL and RD";
    EXPECT_EQ(contents(drive.d() / "VER.TXT"), "\r\nMS-DOS Version 5.00\r\n\r\ndrive changed\r\nD:\\\r\n");
    // What a Unix shell would have run made nothing, here or anywhere near.
    for (const fs::path& where : {drive.d(), drive.root, fs::path(r.folder), fs::current_path()})
        for (const char* made : {"INJECTED", "TICKED", "SEMI", "ECHOED", "NUL", "PRN", "nul", "prn"})
            EXPECT_FALSE(fs::exists(where / made)) << (where / made);
}

TEST(DosRun, HandlesComeFromDosTableAndNulNeedsItsFolder) {
    Drive drive("handles");
    put(drive.d() / "X.TXT", "x\r\n");
    fs::create_directories(drive.d() / "DIR");
    struct Case {
        const char* files;  // QUORVEX_FILES, "" for DOS's default
        const char* first;  // the program's first two lines
    };
    for (const Case& c : {Case{"", "fopen: 15 opened, 10 too many\nopen: -1 EMFILE\n"},
                          Case{"30", "fopen: 25 opened, 0 too many\nopen: -1 EMFILE\n"},
                          Case{"8", "fopen: 3 opened, 22 too many\nopen: -1 EMFILE\n"}}) {
        std::map<std::string, std::string> more;
        if (*c.files) more["QUORVEX_FILES"] = c.files;
        demo_process::Result r = demo_process::run(program("handles"), "", drive.settings(more));
        EXPECT_EQ(r.exit_code, 0) << r.output;
        EXPECT_EQ(r.output, std::string(c.first) +
                                "int 21h: -4\n"
                                "findfirst: 0\n"
                                "again: 1\n"
                                "int 21h after: 1\n"
                                "nosuch nul: ENOENT\n"
                                "dir nul: opened\n"
                                "access: 0 -1 -1\n"
                                "int 21h nul: -3 1\n")
            << "FILES=" << c.files;
    }
}

TEST(DosRun, AFixedDateMakesEveryRunTheSame) {
    Drive drive("clock");
    std::vector<std::string> outputs, rows;
    for (int run = 0; run < 2; ++run) {
        demo_process::Result r =
            demo_process::run(program("clockdate"), "", drive.settings({{"QUORVEX_DATE", "1991-05-17T09:30:00"}}));
        EXPECT_EQ(r.exit_code, 0) << r.output;
        outputs.push_back(r.output);
        rows.push_back(demo_process::row_of(r.dump("final"), 10));
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_EQ(rows[0].substr(0, 19), "Today is 05-17-1991");
    // 17 May 1991 was a Friday (day 5).
    EXPECT_EQ(outputs[0].substr(0, outputs[0].find("random:")),
              "getdate: 1991-05-17\n"
              "gettime: 09:30\n"
              "time: 1991-05-17 09:30\n"
              "int 21h 2Ah: 1991-05-17 day 5\n"
              "int 21h 2Ch: 09:30\n"
              "ticks: hour 9\n");
    // Another start gives another shuffle.
    demo_process::Result other =
        demo_process::run(program("clockdate"), "", drive.settings({{"QUORVEX_DATE", "2001-01-02T03:04:05"}}));
    EXPECT_NE(other.output.substr(other.output.find("random:")), outputs[0].substr(outputs[0].find("random:")));
    EXPECT_NE(other.output.find("getdate: 2001-01-02\n"), std::string::npos) << other.output;
}

// The frequency sound(hz) gives: the timer's divisor 1193180 / hz, as Turbo C set it.
long tone_hz(unsigned hz) { return std::lround(1193182.0 / double(1193180u / hz)); }

TEST(DosRun, TheToneLogHasEachNoteWithItsStartLengthAndPitch) {
    Drive drive("tones");
    const fs::path log = drive.root / "tones.txt";
    const fs::path step = drive.root / "step.txt";
    // The step comes when the program waits for the key, after the melody.
    demo_process::Result r = demo_process::run(program("tones"), "wait 1000\ntones " + step.string() + "\nkey Enter\n",
                                               drive.settings({{"QUORVEX_TONE_LOG", log.string()}}));
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const std::vector<std::string> lines = lines_of(contents(log));
    ASSERT_EQ(lines.size(), 3u) << contents(log);
    struct Note {
        long gap_ms;  // since the last note started
        long length_ms;
        unsigned hz;
    };
    const Note notes[3] = {{0, 200, 440}, {250, 100, 880}, {130, 300, 262}};
    long last_start = 0;
    for (size_t i = 0; i < 3; ++i) {
        long start = 0, length = 0, hz = 0;
        std::istringstream(lines[i]) >> start >> length >> hz;
        if (i > 0) EXPECT_EQ(start - last_start, notes[i].gap_ms) << lines[i];
        else EXPECT_LT(start, 20) << "the melody starts as the program does";
        EXPECT_EQ(length, notes[i].length_ms) << lines[i];
        EXPECT_EQ(hz, tone_hz(notes[i].hz)) << lines[i];
        last_start = start;
    }
    // The script's step, at the program's wait for the key: the same notes.
    EXPECT_EQ(contents(step), contents(log));
}

TEST(DosRun, CppProgramsFileFunctionsTakeDosNames) {
    // Built as it is, and with _FORTIFY_SOURCE (the C library's own inline open and read).
    for (const char* name : {"cppnames", "cppnames_fortified"}) {
        Drive drive("cpp");
        fs::create_directories(drive.d() / "DATA");
        put(drive.d() / "DATA" / "OLD.DAT", "old");
        put(drive.root / "host.txt", "abc");
        demo_process::Result r = demo_process::run(program(name), "",
                                                   drive.settings({{"HOST_FILE", (drive.root / "host.txt").string()}}));
        EXPECT_EQ(r.exit_code, 0) << r.output;
        // host.txt is read by the C++ library's own stream, by its host name.
        EXPECT_EQ(r.output,
                  "algorithm: 2\n"
                  "remove: 0\n"
                  "open: 1\n"
                  "write: 5\n"
                  "lseek: 5\n"
                  "rename: 0\n"
                  "read: 5 12345\n"
                  "access: 0\n"
                  "istream: abc\n")
            << name;
        EXPECT_FALSE(fs::exists(drive.d() / "DATA" / "OLD.DAT")) << name;
        EXPECT_EQ(contents(drive.d() / "DATA" / "MOVED.DAT"), "12345") << name;
    }
}

}  // namespace
