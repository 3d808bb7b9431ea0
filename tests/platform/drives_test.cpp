// Diskette drives mapped to host folders: the disk BIOS verify of interrupt
// 13h, and DOS directory creation and removal, which stay inside the mapped
// folder whatever path the program hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "headless.h"
#include "pc.h"

namespace fs = std::filesystem;

namespace {

struct Folders {
    fs::path root, drive, outside;
    Folders() {
        root = fs::path(::testing::TempDir()) / ("quorvex_drives_" + std::to_string(getpid()));
        fs::remove_all(root);
        drive = root / "drive";
        outside = root / "outside";
        fs::create_directories(drive / "sub");
        fs::create_directories(outside / "victim");
        fs::create_directory_symlink(outside, drive / "link");
    }
    ~Folders() { fs::remove_all(root); }
};

Regs verify(uint8_t drive) {
    Regs r{};
    r.h.ah = 0x04;
    r.h.al = 1;
    r.h.ch = 2;
    r.h.cl = 1;
    r.h.dl = drive;
    pc_int86(0x13, &r, &r);
    return r;
}

// DOS function 39h or 3Ah with the path placed in PC memory at DS:DX.
Regs dos_dir(uint8_t function, const std::string& path) {
    const uint16_t seg = 0x3000, off = 0x0100;
    for (size_t i = 0; i <= path.size(); ++i)
        pc_pokeb(seg, uint16_t(off + i), i < path.size() ? uint8_t(path[i]) : 0);
    Regs r{};
    r.h.ah = function;
    r.x.dx = off;
    r.x.cflag = 0;
    SegRegs s{};
    s.ds = seg;
    pc_int86x(0x21, &r, &r, &s);
    return r;
}

TEST(DiskBios, VerifyAnswersForMappedAndEmptyDrives) {
    Folders f;
    PcSettings s;
    s.drives['A'] = DriveSetting{f.drive.string(), false};
    s.drives['C'] = DriveSetting{(f.root / "missing").string(), false};
    pc_boot_headless(s);
    Regs r = verify(0);
    EXPECT_EQ(r.h.ah, 0x00);
    EXPECT_EQ(r.x.cflag, 0);
    for (uint8_t drive : {uint8_t(1), uint8_t(2), uint8_t(0x80), uint8_t(0xFF)}) {
        r = verify(drive);
        EXPECT_EQ(r.h.ah, 0x80) << int(drive);
        EXPECT_EQ(r.x.cflag, 1) << int(drive);
    }
}

TEST(DosDirectories, CreateAndRemoveInsideTheDrive) {
    Folders f;
    PcSettings s;
    s.drives['A'] = DriveSetting{f.drive.string(), false};
    pc_boot_headless(s);
    Regs select{};
    select.h.ah = 0x0E;  // select drive A:
    select.h.dl = 0;
    pc_int86(0x21, &select, &select);
    struct Case { std::string path; fs::path made; } cases[] = {
        {"A:tmp", f.drive / "tmp"},
        {"a:\\sub\\new", f.drive / "sub" / "new"},
        {"tmp2", f.drive / "tmp2"},  // the current drive is A: now
        {"A:/sub/./x/../y", f.drive / "sub" / "y"},
    };
    for (const Case& c : cases) {
        if (c.path.find("x/..") != std::string::npos) fs::create_directory(f.drive / "sub" / "x");
        Regs r = dos_dir(0x39, c.path);
        EXPECT_EQ(r.x.cflag, 0) << c.path;
        EXPECT_TRUE(fs::is_directory(c.made)) << c.path;
        r = dos_dir(0x39, c.path);
        EXPECT_EQ(r.x.cflag, 1) << c.path << " exists";
        EXPECT_EQ(r.x.ax, 5) << c.path;
        r = dos_dir(0x3A, c.path);
        EXPECT_EQ(r.x.cflag, 0) << c.path;
        EXPECT_FALSE(fs::exists(c.made)) << c.path;
        r = dos_dir(0x3A, c.path);
        EXPECT_EQ(r.x.ax, 3) << c.path << " is gone";
    }
}

TEST(DosDirectories, HostilePathsStayInsideTheDrive) {
    Folders f;
    PcSettings s;
    s.drives['A'] = DriveSetting{f.drive.string(), false};
    pc_boot_headless(s);
    const std::string outside = f.outside.string();
    const char* hostile[] = {
        "A:..\\outside\\made",      "A:\\..\\outside\\made", "A:sub\\..\\..\\outside\\made",
        "A:/../outside/made",       "..\\outside\\made",     "A:link\\made",
        "A:\\link\\victim\\made",   "A:..",                  "A:\\",
        "",
    };
    for (const char* path : hostile) {
        Regs r = dos_dir(0x39, path);
        EXPECT_EQ(r.x.cflag, 1) << path;
        EXPECT_EQ(r.x.ax, 3) << path;
    }
    // An absolute host path is a path below the drive's root.
    Regs r = dos_dir(0x39, "A:" + outside);
    EXPECT_EQ(r.x.cflag, 1) << "its folders do not exist inside the drive";
    for (const auto& e : fs::recursive_directory_iterator(f.outside))
        EXPECT_EQ(e.path().filename(), "victim") << e.path();
    // Removing through a link or above the root touches nothing outside.
    for (const char* path : {"A:link", "A:link\\victim", "A:..\\outside\\victim"}) {
        r = dos_dir(0x3A, path);
        EXPECT_EQ(r.x.cflag, 1) << path;
    }
    EXPECT_TRUE(fs::is_directory(f.outside / "victim"));
    EXPECT_TRUE(fs::is_symlink(f.drive / "link"));
}

// DOS refuses names with control characters or the characters it reserves
// ("path not found"), so none of them reaches a host folder; the other
// punctuation and the upper half of the code page are names like any.
TEST(DosDirectories, NamesDosRefusesAreNotCreated) {
    Folders f;
    PcSettings s;
    s.drives['A'] = DriveSetting{f.drive.string(), false};
    pc_boot_headless(s);
    const std::string refused[] = {
        "A:esc\x1b[31m", "A:line\nbreak", "A:tab\tname", "A:bell\x07", "A:del\x7f",  "A:a*b", "A:a?b",
        "A:a\"b",        "A:a+b",          "A:a,b",        "A:a:b",       "A:a;b",       "A:a<b", "A:a=b",
        "A:a>b",         "A:a[b",          "A:a]b",        "A:a|b",       "A:sub\x01\\x", "A:\x1f",
    };
    for (const std::string& path : refused) {
        Regs r = dos_dir(0x39, path);
        EXPECT_EQ(r.x.cflag, 1) << path;
        EXPECT_EQ(r.x.ax, 3) << path;
    }
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(f.drive, fs::directory_options::none))
        left.push_back(e.path().lexically_relative(f.drive).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"link", "sub"})) << "nothing was created";

    for (const std::string name : {"$_-!#()&^~{}@'%", "\x84rger", "two.dot"}) {
        Regs r = dos_dir(0x39, "A:" + name);
        EXPECT_EQ(r.x.cflag, 0) << name;
        EXPECT_TRUE(fs::is_directory(f.drive / name)) << name;
    }
}

TEST(DosDirectories, PathWithoutEndIsRefused) {
    Folders f;
    PcSettings s;
    s.drives['A'] = DriveSetting{f.drive.string(), false};
    pc_boot_headless(s);
    std::string endless(300, 'x');
    for (size_t i = 0; i < endless.size(); ++i) pc_pokeb(0x3000, uint16_t(0x100 + i), 'x');
    Regs r{};
    r.h.ah = 0x39;
    r.x.dx = 0x100;
    SegRegs sr{};
    sr.ds = 0x3000;
    pc_int86x(0x21, &r, &r, &sr);
    EXPECT_EQ(r.x.cflag, 1);
    EXPECT_EQ(r.x.ax, 3);
}

TEST(DosDirectories, ReadOnlyAndEmptyDrives) {
    Folders f;
    PcSettings s;
    s.drives['A'] = DriveSetting{f.drive.string(), true};
    pc_boot_headless(s);
    Regs r = dos_dir(0x39, "A:tmp");
    EXPECT_EQ(r.x.cflag, 1);
    EXPECT_EQ(r.x.ax, 5) << "access denied";
    EXPECT_FALSE(fs::exists(f.drive / "tmp"));
    r = dos_dir(0x3A, "A:sub");
    EXPECT_EQ(r.x.ax, 5);
    EXPECT_TRUE(fs::exists(f.drive / "sub"));
    r = dos_dir(0x39, "B:tmp");
    EXPECT_EQ(r.x.cflag, 1);
    EXPECT_EQ(r.x.ax, 3) << "path not found";
    r = dos_dir(0x39, "1:tmp");
    EXPECT_EQ(r.x.ax, 3);
}

}  // namespace
