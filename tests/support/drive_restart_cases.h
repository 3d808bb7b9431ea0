// Drive check and restart cases, the same in both releases: included once
// by the test program of each release.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "forms_checks.h"

namespace drive_restart_cases {

using forms_checks::TempFolder;

inline PcSettings with_drives(const std::vector<std::pair<char, DriveSetting>>& drives) {
    PcSettings settings = forms_checks::quiet_pc();
    for (const auto& [letter, drive] : drives) settings.drives[letter] = drive;
    return settings;
}

// A writable disk: 0, the argument upper-cased in the caller's string, and
// no test directory left behind.
TEST(DriveCheck, WritableDiskGivesZero) {
    struct LetterCase {
        char mapped;
        const char* argument;
        const char* upper;
    };
    for (const LetterCase& c : {LetterCase{'A', "a:", "A:"}, LetterCase{'A', "A:", "A:"},
                                LetterCase{'B', "b:", "B:"}}) {
        SCOPED_TRACE(c.argument);
        TempFolder folder;
        std::filesystem::create_directory(folder.path() / "daten");
        forms_checks::boot(with_drives({{c.mapped, {folder.path().string(), false}}}));
        char drive[8];
        std::strcpy(drive, c.argument);
        EXPECT_EQ(drive_check(drive), 0);
        EXPECT_STREQ(drive, c.upper);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"daten"}) << "no tmp left behind";
    }
}

// Drive letters are the BIOS's diskette numbers: "b:" checks drive 1, so
// with only A mapped it finds no disk, and A's folder is not touched.
TEST(DriveCheck, EmptyDriveGivesTheBiosStatus) {
    TempFolder folder;
    forms_checks::boot(with_drives({{'A', {folder.path().string(), false}}, {'C', {"", false}}}));
    for (const char* argument : {"b:", "c:", "z:"}) {
        SCOPED_TRACE(argument);
        char drive[8];
        std::strcpy(drive, argument);
        EXPECT_EQ(drive_check(drive), 0x80) << "the drive did not answer";
        EXPECT_EQ(drive[0], argument[0] - 'a' + 'A');
    }
    EXPECT_TRUE(folder.entries().empty());
}

// The verify succeeds but the directory cannot be made: 3. An existing
// "tmp" is left as it was, with what it holds.
TEST(DriveCheck, DirectoryThatCannotBeMadeGivesThree) {
    TempFolder existing;
    std::filesystem::create_directory(existing.path() / "tmp");
    std::FILE* file = std::fopen((existing.path() / "tmp" / "brief.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("Inhalt", file);
    std::fclose(file);
    TempFolder protected_disk;

    forms_checks::boot(with_drives({{'A', {existing.path().string(), false}},
                                    {'B', {protected_disk.path().string(), true}}}));
    char a[] = "a:";
    EXPECT_EQ(drive_check(a), 3);
    EXPECT_TRUE(std::filesystem::exists(existing.path() / "tmp" / "brief.txt"));
    EXPECT_EQ(existing.entries(), std::vector<std::string>{"tmp"});

    char b[] = "b:";
    EXPECT_EQ(drive_check(b), 3) << "a read-only disk";
    EXPECT_TRUE(protected_disk.entries().empty());
}

// An argument longer than two characters would not fit the working path:
// it is refused with 1 before the disk BIOS, DOS or the argument are
// touched.
TEST(DriveCheck, LongArgumentIsRefused) {
    TempFolder folder;
    forms_checks::boot(with_drives({{'A', {folder.path().string(), false}}}));
    for (const char* argument : {"a:x", "a:../..", "a:\\tmp\\..\\..", "abcdefghijklmnopqrstuvwxyz"}) {
        SCOPED_TRACE(argument);
        char drive[40];
        std::strcpy(drive, argument);
        regs.x.ax = 0x1234;
        regs.x.cx = 0x5678;
        regs.x.dx = 0x9ABC;
        regs.x.cflag = 0;
        const Regs before = regs;
        EXPECT_EQ(drive_check(drive), 1);
        EXPECT_STREQ(drive, argument) << "not even upper-cased";
        EXPECT_EQ(std::memcmp(&regs, &before, sizeof regs), 0) << "no service was called";
    }
    EXPECT_TRUE(folder.entries().empty());
}

// The restart entry resets the machine: the program ends at once with the
// restart status, and output still in a buffer is not flushed.
TEST(RestartDeathTest, EndsTheProgramWithoutFlushing) {
    TempFolder folder;
    const std::string log = (folder.path() / "log.txt").string();
    EXPECT_EXIT(
        {
            forms_checks::boot();
            std::FILE* out = std::fopen(log.c_str(), "w");
            static char buffer[256];
            std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
            std::fputs("still in the buffer", out);
            sys_restart();
        },
        ::testing::ExitedWithCode(pc_restart_status), "");
    ASSERT_TRUE(std::filesystem::exists(log));
    EXPECT_EQ(std::filesystem::file_size(log), 0u) << "buffered output is lost, as on a reset";
}

}  // namespace drive_restart_cases
