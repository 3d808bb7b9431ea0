// Programs written for DOS (tests/dos/programs), each run as a program of
// its own on the headless PC: their files by DOS names on a mapped drive,
// PRN and NUL, the far constants into the screen and the BIOS data area,
// and the far constant that reaches nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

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

struct Folder {
    fs::path root;
    Folder() {
        root = fs::path(::testing::TempDir()) / ("quorvex_dos_programs_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "drive" / "dir");
        std::ofstream(root / "drive" / "dir" / "file.txt") << "lower case on disk\n";
    }
    ~Folder() { fs::remove_all(root); }
};

TEST(DosPrograms, FilesByDosNamesOnAMappedDrive) {
    Folder f;
    const fs::path printed = f.root / "lpt1.prn";
    demo_process::Result r = demo_process::run(program("dosfiles"), "",
                                               {{"QUORVEX_STDOUT", "untouched"},
                                                {"QUORVEX_DRIVE_D", (f.root / "drive").string()},
                                                {"QUORVEX_LPT1", "file:" + printed.string()}});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output,
              "read: lower case on disk\n"
              "nul: 1\n"
              "nul read: -1\n"
              "length: 5 eof: 0\n"
              "at end: 1\n"
              "rename: 0\n"
              "remove: 0\n"
              "outside: refused errno=ENOENT\n"
              "access: 0 -1\n"
              "find: FILE.TXT/19 REPORT.DAT/23\n"
              "cwd: D:\\DIR disk=3\n"
              "mkdir: 1\n"
              "rmdir: 0\n"
              "readonly: 1\n"
              "fnsplit: C: \\GAMES\\ SNAKE .EXE 30\n"
              "fnmerge: A:\\SAVE\\GAME.SAV\n"
              "written: 11\n"
              "read back: DOS\n"
              "dta: FILE.TXT INT21.TXT end=12\n"
              "outside: carry=1 error=3\n");
    // The files on the host: new ones as the program spelt them, the old
    // one in its own lower case; the printer got the report; no file is
    // named after a device and nothing is outside the drive.
    // Written in text mode: the line ends in CR LF, as on DOS.
    EXPECT_EQ(contents(f.root / "drive" / "dir" / "Report.Dat"), "made by a DOS program\r\n");
    EXPECT_EQ(contents(f.root / "drive" / "dir" / "INT21.TXT"), "through DOS");
    // The program wrote "\r\n" to a text stream: DOS put CR before its LF too.
    EXPECT_EQ(contents(printed), "PRINTED\r\r\nLEFT OPEN\r\r\n");
    EXPECT_EQ(fs::status(f.root / "drive" / "dir" / "file.txt").permissions() & fs::perms::owner_write,
              fs::perms::owner_write)
        << "made writable again";
    for (const char* gone : {"PRN", "NUL", "dir/NUL.TXT", "dir/H.BIN", "dir/HANDLE.BIN", "dir/SUB"})
        EXPECT_FALSE(fs::exists(f.root / "drive" / gone)) << gone;
    EXPECT_FALSE(fs::exists(f.root / "ESCAPED.TXT"));
    EXPECT_FALSE(fs::exists(f.root / "X.TXT"));
}

// The far constants need the host's address range at segment << 16, which
// AddressSanitizer's shadow owns from 7FFF8000h on: there the program stops
// at its first store into B800h with the message instead.
TEST(DosPrograms, FarConstantsReachTheScreenAndTheBiosData) {
    std::map<std::string, std::string> environment = {{"QUORVEX_STDOUT", "untouched"}};
#if defined(__SANITIZE_THREAD__)
    // The first store boots the machine inside the fault handler (see the file).
    const char* options = std::getenv("TSAN_OPTIONS");
    environment["TSAN_OPTIONS"] = std::string(options ? options : "") + (options && *options ? ":" : "") +
                                  "suppressions=" QUORVEX_SOURCE_DIR "/tests/dos/programs/first_touch.tsan.supp";
#endif
    demo_process::Result r = demo_process::run(program("farlit"), "", environment);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.output.find("far address B800:0000"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("MK_FP(0xB800, 0x0000)"), std::string::npos) << r.output;
#else
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output,
              "same: 1 1\n"
              "fp: B800:0000 B800:0000\n"
              "ticks: 1\n"
              "ticks later: 1\n"
              "caps: 1\n");
    const std::string screen = r.dump("final");
    EXPECT_EQ(demo_process::row_of(screen, 1).substr(0, 3), "FGH");
    EXPECT_EQ(demo_process::row_of(screen, 25).substr(0, 1), "S") << "the file-scope MK_FP";
#endif
}

TEST(DosPrograms, FarConstantAtSegmentZeroStopsWithTheMessage) {
    demo_process::Result r = demo_process::run(program("farzero"), "", {{"QUORVEX_STDOUT", "untouched"}});
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.output.find("before"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("after"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("far address 0000:0020"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("MK_FP(0x0000, 0x0020)"), std::string::npos) << r.output;
}

}  // namespace

// A program that writes A000h itself through a far pointer: mode 13h's
// byte, mode 12h's write mode 1 copy through the latches, set/reset with the
// bit mask after a read.
TEST(DosPrograms, VgaMemoryWrittenByTheProgram) {
    demo_process::Result r = demo_process::run(program("vgaplan"), "", {{"QUORVEX_STDOUT", "untouched"}});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output,
              "13h: 77\n"
              "copy: 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n"
              "set/reset: 2 12 4\n");
}
