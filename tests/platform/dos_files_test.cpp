// DOS's file functions (interrupt 21h) on drives mapped to host folders:
// names as DOS took them (drive letters, `\`, any case), handles, the DTA's
// find first / find next, devices, DOS's error codes, and the confinement
// to the drive's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "headless.h"
#include "pc.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t seg = 0x3000;     // names and buffers in PC memory
constexpr uint16_t name_at = 0x0100;
constexpr uint16_t other_at = 0x0200;
constexpr uint16_t buffer_at = 0x0400;
constexpr uint16_t dta_at = 0x0800;

struct Drive {
    fs::path root, drive, outside;
    Drive() {
        root = fs::path(::testing::TempDir()) / ("quorvex_dos_files_" + std::to_string(getpid()));
        fs::remove_all(root);
        drive = root / "drive";
        outside = root / "outside";
        fs::create_directories(drive / "dir");
        fs::create_directories(outside);
        write(drive / "dir" / "file.txt", "lower case on disk");
        write(outside / "secret.txt", "outside");
        fs::create_symlink(outside / "secret.txt", drive / "link.txt");
        fs::create_directory_symlink(outside, drive / "out");
        mkfifo((drive / "pipe").c_str(), 0600);
    }
    ~Drive() { fs::remove_all(root); }
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

void put_string(uint16_t off, const std::string& s) {
    for (size_t i = 0; i <= s.size(); ++i) pc_pokeb(seg, uint16_t(off + i), i < s.size() ? uint8_t(s[i]) : 0);
}

std::string get_bytes(uint16_t off, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(char(pc_peekb(seg, uint16_t(off + i))));
    return s;
}

// Interrupt 21h function ah with DS = ES = the test segment.
Regs dos(uint8_t ah, Regs r = Regs{}) {
    r.h.ah = ah;
    SegRegs s{};
    s.ds = seg;
    s.es = seg;
    pc_int86x(0x21, &r, &r, &s);
    return r;
}

Regs with_name(uint8_t ah, const std::string& name, uint8_t al = 0) {
    put_string(name_at, name);
    Regs r{};
    r.h.al = al;
    r.x.dx = name_at;
    return dos(ah, r);
}

uint16_t open_file(const std::string& name, uint8_t access) {
    Regs r = with_name(0x3D, name, access);
    EXPECT_EQ(r.x.cflag, 0) << name << " error " << r.x.ax;
    return r.x.ax;
}

std::string read_all(uint16_t handle) {
    std::string all;
    for (;;) {
        Regs r{};
        r.x.bx = handle;
        r.x.cx = 7;  // odd pieces
        r.x.dx = buffer_at;
        r = dos(0x3F, r);
        EXPECT_EQ(r.x.cflag, 0);
        if (r.x.ax == 0 || r.x.cflag) return all;
        all += get_bytes(buffer_at, r.x.ax);
    }
}

uint16_t write_text(uint16_t handle, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) pc_pokeb(seg, uint16_t(buffer_at + i), uint8_t(text[i]));
    Regs r{};
    r.x.bx = handle;
    r.x.cx = uint16_t(text.size());
    r.x.dx = buffer_at;
    r = dos(0x40, r);
    EXPECT_EQ(r.x.cflag, 0);
    return r.x.ax;
}

void close_handle(uint16_t handle) {
    Regs r{};
    r.x.bx = handle;
    EXPECT_EQ(dos(0x3E, r).x.cflag, 0);
}

void boot(const Drive& d, bool read_only = false) {
    PcSettings s;
    s.drives['C'] = DriveSetting{d.drive.string(), read_only};
    pc_boot_headless(s);
}

TEST(DosFiles, NamesFoundWhateverTheirCase) {
    Drive d;
    boot(d);
    for (const char* name : {"C:\\DIR\\FILE.TXT", "c:\\dir\\file.txt", "\\Dir\\File.Txt", "C:/DIR/FILE.TXT",
                             "C:\\DIR\\..\\DIR\\.\\FILE.TXT"}) {
        uint16_t h = open_file(name, 0);
        EXPECT_EQ(read_all(h), "lower case on disk") << name;
        close_handle(h);
    }
    // Create, write, seek, read back; the new file has the name as written.
    Regs r = with_name(0x3C, "C:\\DIR\\New.Txt");
    ASSERT_EQ(r.x.cflag, 0);
    uint16_t h = r.x.ax;
    EXPECT_GE(h, 5) << "0-4 are the standard devices";
    EXPECT_EQ(write_text(h, "hello, disk"), 11);
    Regs seek{};
    seek.x.bx = h;
    seek.h.al = 2;  // from the end, CX:DX = -4
    seek.x.cx = 0xFFFF;
    seek.x.dx = 0xFFFC;
    seek = dos(0x42, seek);
    EXPECT_EQ(seek.x.cflag, 0);
    EXPECT_EQ(seek.x.dx * 65536u + seek.x.ax, 7u);
    close_handle(h);
    EXPECT_EQ(Drive::read(d.drive / "dir" / "New.Txt"), "hello, disk");
    // Rename and delete through other spellings of the same names.
    put_string(other_at, "c:\\dir\\renamed.txt");
    Regs ren{};
    ren.x.dx = name_at;
    ren.x.di = other_at;
    put_string(name_at, "C:\\DIR\\NEW.TXT");
    EXPECT_EQ(dos(0x56, ren).x.cflag, 0);
    EXPECT_TRUE(fs::exists(d.drive / "dir" / "renamed.txt"));
    EXPECT_EQ(with_name(0x41, "C:\\DIR\\RENAMED.TXT").x.cflag, 0);
    EXPECT_FALSE(fs::exists(d.drive / "dir" / "renamed.txt"));
}

TEST(DosFiles, CurrentDirectoryAndDrive) {
    Drive d;
    boot(d);
    EXPECT_EQ(dos(0x19).h.al, 2) << "C: is the current drive";
    EXPECT_EQ(with_name(0x3B, "\\DIR").x.cflag, 0);
    Regs r{};
    r.h.dl = 0;
    r.x.si = buffer_at;
    r = dos(0x47, r);
    EXPECT_EQ(r.x.cflag, 0);
    EXPECT_EQ(get_bytes(buffer_at, 4), std::string("DIR\0", 4));
    uint16_t h = open_file("FILE.TXT", 0);  // relative to C:\DIR
    EXPECT_EQ(read_all(h), "lower case on disk");
    close_handle(h);
    EXPECT_EQ(with_name(0x3A, "C:\\DIR").x.ax, 0x10) << "the current directory cannot go";
    r = Regs{};
    r.h.dl = 17;  // Q:
    r.x.si = buffer_at;
    r = dos(0x47, r);
    EXPECT_EQ(r.x.cflag, 1);
    EXPECT_EQ(r.x.ax, 0x0F) << "invalid drive";
}

// Every refusal with DOS's code; nothing outside the drive is read or made.
TEST(DosFiles, RefusedNamesGetDosErrors) {
    Drive d;
    boot(d);
    struct Case { uint8_t function; std::string name; uint16_t error; } cases[] = {
        {0x3D, "C:\\NOFILE.TXT", 2},        {0x3D, "C:\\NODIR\\FILE.TXT", 3},
        {0x3D, "C:\\PIPE", 5},  // a FIFO on the host: refused, without waiting for a writer
        {0x3D, "C:..\\outside\\secret.txt", 3}, {0x3D, "C:\\..\\OUTSIDE\\SECRET.TXT", 3},
        {0x3D, "C:\\LINK.TXT", 5},          {0x3D, "C:\\OUT\\SECRET.TXT", 3},
        {0x3D, "Q:\\FILE.TXT", 3},          {0x3D, "C:\\DIR", 5},
        {0x3D, "C:\\A?B", 3},               {0x3D, "C:\\A.B.C", 3},
        {0x3C, "C:\\OUT\\MADE.TXT", 3},     {0x3C, "C:\\..\\MADE.TXT", 3},
        {0x3C, "C:\\BAD|NAME", 3},          {0x41, "C:\\LINK.TXT", 5},
        {0x41, "C:\\NOFILE.TXT", 2},        {0x56, "C:\\NOFILE.TXT", 2},
    };
    for (const Case& c : cases) {
        put_string(other_at, "C:\\TARGET.TXT");
        Regs r = with_name(c.function, c.name);
        EXPECT_EQ(r.x.cflag, 1) << c.name;
        EXPECT_EQ(r.x.ax, c.error) << c.name;
    }
    EXPECT_EQ(Drive::read(d.outside / "secret.txt"), "outside");
    EXPECT_TRUE(fs::is_symlink(d.drive / "link.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(d.outside), fs::directory_iterator()), 1);
    Regs r{};
    r.x.bx = 12;
    EXPECT_EQ(dos(0x3E, r).x.ax, 6) << "invalid handle";
    // Handles run out at 20, as with FILES=20.
    std::vector<uint16_t> open;
    for (int i = 0; i < 15; ++i) open.push_back(open_file("C:\\DIR\\FILE.TXT", 0));
    r = with_name(0x3D, "C:\\DIR\\FILE.TXT");
    EXPECT_EQ(r.x.cflag, 1);
    EXPECT_EQ(r.x.ax, 4) << "too many open files";
    for (uint16_t h : open) close_handle(h);
}

TEST(DosFiles, ReadOnlyDriveRefusesWrites) {
    Drive d;
    boot(d, true);
    for (auto [function, al] : {std::pair{0x3C, 0}, {0x3D, 1}, {0x3D, 2}, {0x41, 0}}) {
        Regs r = with_name(uint8_t(function), "C:\\DIR\\FILE.TXT", uint8_t(al));
        EXPECT_EQ(r.x.cflag, 1) << function;
        EXPECT_EQ(r.x.ax, 5) << function;
    }
    EXPECT_EQ(Drive::read(d.drive / "dir" / "file.txt"), "lower case on disk");
    Regs r = with_name(0x43, "C:\\DIR\\FILE.TXT", 0);
    EXPECT_EQ(r.x.cflag, 0);
    EXPECT_EQ(r.x.cx & 0x01, 1) << "read-only";
}

// Find first / find next through the DTA of function 1Ah: 8.3 names in
// capitals, in name order; folders only when asked; DOS's end code.
TEST(DosFiles, FindFirstAndNextOverTheDrive) {
    Drive d;
    Drive::write(d.drive / "alpha.txt", "12345");
    Drive::write(d.drive / "Beta.TXT", "1");
    Drive::write(d.drive / "longfilename.txt", "");
    Drive::write(d.drive / "notes.md", "");
    boot(d);
    Regs dta{};
    dta.x.dx = dta_at;
    dos(0x1A, dta);
    Regs got = dos(0x2F);
    EXPECT_EQ(got.x.bx, dta_at);
    auto names = [&](const std::string& pattern, uint16_t attributes) {
        std::vector<std::string> found;
        Regs r = with_name(0x4E, pattern);
        r.x.cx = attributes;
        r.x.dx = name_at;
        r = dos(0x4E, r);
        while (!r.x.cflag) {
            found.push_back(get_bytes(dta_at + 30, 13).c_str());
            r = dos(0x4F);
        }
        EXPECT_EQ(r.x.ax, found.empty() ? r.x.ax : 0x12) << pattern;
        return found;
    };
    EXPECT_EQ(names("C:\\*.TXT", 0), (std::vector<std::string>{"ALPHA.TXT", "BETA.TXT"}));
    EXPECT_EQ(names("C:\\*.*", 0), (std::vector<std::string>{"ALPHA.TXT", "BETA.TXT", "NOTES.MD"}))
        << "links and long names are no DOS files";
    EXPECT_EQ(names("C:\\*.*", 0x10), (std::vector<std::string>{"ALPHA.TXT", "BETA.TXT", "DIR", "NOTES.MD"}));
    EXPECT_EQ(names("C:\\DIR\\*.*", 0x10), (std::vector<std::string>{".", "..", "FILE.TXT"}));
    EXPECT_EQ(names("C:\\?ETA.*", 0), (std::vector<std::string>{"BETA.TXT"}));
    // The DTA's fields for ALPHA.TXT.
    Regs r = with_name(0x4E, "C:\\ALPHA.TXT");
    r.x.dx = name_at;
    r = dos(0x4E, r);
    ASSERT_EQ(r.x.cflag, 0);
    EXPECT_EQ(pc_peekb(seg, dta_at + 21), 0x20) << "archive";
    EXPECT_EQ(pc_peekw(seg, dta_at + 26), 5) << "size";
    EXPECT_GT(pc_peekw(seg, dta_at + 24), 0) << "date";
    r = with_name(0x4E, "C:\\NONE.*");
    EXPECT_EQ(r.x.cflag, 1);
    EXPECT_EQ(r.x.ax, 0x12);
    r = with_name(0x4E, "C:\\NODIR\\*.*");
    EXPECT_EQ(r.x.ax, 3);
}

// Device names are devices, in any folder and with any extension: PRN
// prints through LPT1, NUL takes everything and gives nothing.
TEST(DosFiles, DeviceNames) {
    Drive d;
    const std::string printed = (d.root / "lpt1.out").string();
    PcSettings s;
    s.drives['C'] = DriveSetting{d.drive.string(), false};
    s.printers[0] = PrinterSetting{PrinterSetting::Kind::file, printed};
    s.printers[1] = PrinterSetting{PrinterSetting::Kind::file, (d.root / "lpt2.out").string()};
    HeadlessHost& host = pc_boot_headless(s);
    for (const char* name : {"PRN", "C:\\DIR\\prn.txt", "LPT1:"}) {
        Regs r = with_name(0x3D, name, 1);
        ASSERT_EQ(r.x.cflag, 0) << name;
        EXPECT_EQ(write_text(r.x.ax, "ab\r\n"), 4) << name;
        close_handle(r.x.ax);
    }
    uint16_t lpt2 = with_name(0x3C, "LPT2").x.ax;
    EXPECT_EQ(write_text(lpt2, "2"), 1);
    EXPECT_EQ(write_text(4, "h"), 1) << "handle 4 is PRN";
    EXPECT_EQ(host.printer_bytes(0).size(), 13u);
    EXPECT_EQ(Drive::read(printed), "ab\r\nab\r\nab\r\nh");
    EXPECT_EQ(Drive::read(d.root / "lpt2.out"), "2");
    for (const char* name : {"NUL", "C:\\NUL.DAT", "AUX", "COM1"}) {
        uint16_t h = open_file(name, 2);
        EXPECT_EQ(write_text(h, "gone"), 4) << name;
        EXPECT_EQ(read_all(h), "") << name;
        close_handle(h);
    }
    EXPECT_FALSE(fs::exists(d.drive / "PRN"));
    EXPECT_FALSE(fs::exists(d.drive / "dir" / "prn.txt"));
    EXPECT_FALSE(fs::exists(d.drive / "NUL"));
}

// Without a setting for C:, drive C: is the folder the program started in.
TEST(DosFiles, DriveCIsTheCurrentFolderWithoutASetting) {
    Drive d;
    const fs::path before = fs::current_path();
    fs::current_path(d.drive);
    pc_boot_headless(PcSettings{});
    uint16_t h = open_file("DIR\\FILE.TXT", 0);
    EXPECT_EQ(read_all(h), "lower case on disk");
    close_handle(h);
    Regs r = with_name(0x3D, "..\\OUTSIDE\\SECRET.TXT");
    EXPECT_EQ(r.x.ax, 3) << "nothing above the current folder";
    r = with_name(0x3D, "A:FILE.TXT");
    EXPECT_EQ(r.x.ax, 3) << "no drive A:";
    fs::current_path(before);
}

}  // namespace
