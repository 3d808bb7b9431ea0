// COMMAND.COM on the PC (command_interpreter.h), called in the process on
// the headless host: each command line's screen, files and status, as
// MS-DOS 6 showed and left them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "command_interpreter.h"
#include "headless.h"
#include "machine.h"
#include "pc.h"

namespace fs = std::filesystem;

namespace {

struct Shell {
    fs::path root;
    HeadlessHost* host = nullptr;
    explicit Shell(int64_t start_date_s = -1) {
        root = fs::path(::testing::TempDir()) / ("quorvex_command_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        write("A.TXT", "alpha\r\n");
        write("B.DAT", "bravo\r\n\x1a" "after the end");
        PcSettings s;
        s.drives['D'] = DriveSetting{root.string(), false};
        s.start_date_s = start_date_s;
        host = &pc_boot_headless(s);
        run("d:");
    }
    ~Shell() { fs::remove_all(root); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(root / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    int run(const std::string& line) const {
        PcEntry entry;
        return dos_command(line);
    }
    // Row `row` (1-based) without the blanks at its end.
    std::string row(int r) const {
        std::string t = host->row_text(r);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }
};

struct Case {
    const char* line;
    int status;
    std::vector<const char*> rows;  // the screen's first rows after the command
};

TEST(CommandInterpreter, EachCommandShowsWhatDosShowed) {
    const Case cases[] = {
        {"echo hello", 0, {"hello"}},
        {"ECHO.", 0, {"", ""}},
        {"echo", 0, {"ECHO is on"}},
        {"@echo   spaced  words", 0, {"  spaced  words"}},
        {"echo off", 0, {""}},
        {"ver", 0, {"", "MS-DOS Version 5.00", ""}},
        {"nosuch /x", 1, {"Bad command or file name"}},
        {"$(touch X)", 1, {"Bad command or file name"}},
        {"type a.txt", 0, {"alpha"}},
        {"type b.dat", 0, {"bravo", ""}},
        {"type nosuch.txt", 1, {"File not found - NOSUCH.TXT"}},
        {"type", 1, {"Required parameter missing"}},
        {"cd", 0, {"D:\\"}},
        {"cd \\nosuch", 1, {"Invalid directory"}},
        {"q:", 1, {"Invalid drive specification"}},
        {"vol", 0, {"", " Volume in drive D has no label"}},
        {"dir *.none", 1, {"", " Volume in drive D has no label"}},
        {"md", 1, {"Required parameter missing"}},
        {"rd nosuch", 1, {"Invalid path, not directory,", "or directory not empty"}},
        {"del nosuch.*", 1, {"File not found"}},
        {"ren nosuch.txt x.txt", 1, {"Duplicate file name or file not found"}},
        {"copy a.txt a.txt", 1, {"File cannot be copied onto itself", "        0 file(s) copied"}},
        {"set", 0, {"COMSPEC=C:\\COMMAND.COM", "PROMPT=$p$g"}},
        {"set x", 1, {"Syntax error"}},
        {"break", 0, {"BREAK is off"}},
        {"path", 0, {"No Path"}},
        {"rem anything at all", 0, {""}},
        {"type a.txt | nosuch", 1, {"Bad command or file name"}},
        {"type b.dat | find \"av\"", 0, {"bravo"}},
        {"type b.dat | find /c \"av\"", 0, {"1"}},
        {"type a.txt | find \"zz\"", 1, {""}},
        {"find \"alp\" a.txt", 0, {"", "---------- A.TXT", "alpha"}},
        {"echo b| sort", 0, {"b"}},
    };
    for (const Case& c : cases) {
        Shell shell;
        shell.run("cls");
        EXPECT_EQ(shell.run(c.line), c.status) << c.line;
        for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(shell.row(int(i) + 1), c.rows[i]) << c.line;
        for (const char* made : {"X", "NUL", "PRN", "MORE"}) EXPECT_FALSE(fs::exists(shell.root / made)) << c.line;
    }
}

TEST(CommandInterpreter, FileCommandsChangeTheDrive) {
    Shell shell;
    EXPECT_EQ(shell.run("copy a.txt c.txt"), 0);
    EXPECT_EQ(shell.read("c.txt"), "alpha\r\n");
    EXPECT_EQ(shell.row(1), "        1 file(s) copied");
    EXPECT_EQ(shell.run("copy *.txt d:\\all.lst"), 0) << "wildcards into one file join the files";
    EXPECT_EQ(shell.read("all.lst"), "alpha\r\nalpha\r\n");
    EXPECT_EQ(shell.run("ren *.txt *.bak"), 0);
    EXPECT_TRUE(fs::exists(shell.root / "A.bak") || fs::exists(shell.root / "A.BAK"));
    EXPECT_FALSE(fs::exists(shell.root / "A.TXT"));
    EXPECT_EQ(shell.run("md sub"), 0);
    EXPECT_TRUE(fs::is_directory(shell.root / "sub"));
    EXPECT_EQ(shell.run("copy b.dat sub"), 0) << "into a folder, under its own name";
    EXPECT_EQ(shell.read("sub/B.DAT"), shell.read("B.DAT"));
    EXPECT_EQ(shell.run("cd sub"), 0);
    shell.run("cls");
    EXPECT_EQ(shell.run("cd"), 0);
    EXPECT_EQ(shell.row(1), "D:\\SUB");
    EXPECT_EQ(shell.run("del b.dat"), 0);
    EXPECT_EQ(shell.run("cd .."), 0);
    EXPECT_EQ(shell.run("rd sub"), 0);
    EXPECT_FALSE(fs::exists(shell.root / "sub"));
    EXPECT_EQ(shell.run("echo one> out.txt"), 0);
    EXPECT_EQ(shell.run("echo two >>out.txt"), 0);
    EXPECT_EQ(shell.read("out.txt"), "one\r\ntwo \r\n") << "the blank before > is ECHO's, as on DOS";
    EXPECT_EQ(shell.run("type out.txt > nul"), 0);
    EXPECT_FALSE(fs::exists(shell.root / "nul"));
    EXPECT_EQ(shell.run("type nosuch.txt > out.txt"), 1);
    EXPECT_EQ(shell.read("out.txt"), "") << "the redirection is made before the command fails, as on DOS";
}

TEST(CommandInterpreter, DelOfEverythingAsksFirst) {
    for (const char* answer : {"n", "y"}) {
        Shell shell;
        shell.host->type(answer);
        shell.host->press_key("Enter");
        EXPECT_EQ(shell.run("del *.*"), 0);
        shell.host->type("");
        EXPECT_EQ(shell.row(1), "All files in directory will be deleted!");
        EXPECT_EQ(shell.row(2).substr(0, 19), "Are you sure (Y/N)?");
        EXPECT_EQ(fs::exists(shell.root / "A.TXT"), *answer == 'n') << answer;
    }
}

TEST(CommandInterpreter, DirListsTheFolderAsDosDid) {
    Shell shell;
    shell.write("LONGNAME.TXT", std::string(1234, 'x'));
    fs::create_directories(shell.root / "games");
    shell.run("cls");
    EXPECT_EQ(shell.run("dir"), 0);
    const std::vector<std::string> rows = {shell.row(1), shell.row(2), shell.row(3), shell.row(4), shell.row(5)};
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[1], " Volume in drive D has no label");
    EXPECT_EQ(rows[2].substr(0, 25), " Volume Serial Number is ");
    EXPECT_EQ(rows[3], " Directory of D:\\");
    EXPECT_EQ(rows[4], "");
    // In name order: A.TXT, B.DAT, GAMES, LONGNAME.TXT; then the count.
    EXPECT_EQ(shell.row(6).substr(0, 27), "A        TXT             7 ");
    EXPECT_EQ(shell.row(7).substr(0, 27), "B        DAT            21 ");
    EXPECT_EQ(shell.row(8).substr(0, 22), "GAMES           <DIR> ");
    EXPECT_EQ(shell.row(9).substr(0, 27), "LONGNAME TXT         1,234 ");
    EXPECT_EQ(shell.row(10), "        4 file(s)          1,262 bytes");
    EXPECT_NE(shell.row(11).find(" bytes free"), std::string::npos) << shell.row(11);
    shell.run("cls");
    EXPECT_EQ(shell.run("dir /w *.txt"), 0);
    EXPECT_EQ(shell.row(6), "A.TXT           LONGNAME.TXT");
    shell.run("cls");
    EXPECT_EQ(shell.run("dir games"), 0) << "a folder's name lists the folder";
    EXPECT_EQ(shell.row(4), " Directory of D:\\GAMES");
    EXPECT_EQ(shell.row(6).substr(0, 22), ".               <DIR> ");
    shell.run("cls");
    EXPECT_EQ(shell.run("dir a /b"), 0) << "a name without extension takes any";
    EXPECT_EQ(shell.row(1), "A.TXT");
    EXPECT_EQ(shell.row(2), "");
}

TEST(CommandInterpreter, DateAndTimeSetThePcsClock) {
    Shell shell;
    shell.host->type("12-24-99");
    shell.host->press_key("Enter");
    EXPECT_EQ(shell.run("date"), 0);
    EXPECT_EQ(shell.row(1).substr(0, 16), "Current date is ");
    EXPECT_EQ(shell.row(2), "Enter new date (mm-dd-yy): 12-24-99");
    EXPECT_EQ(shell.run("time 13:45"), 0);
    Regs r{};
    r.h.ah = 0x2A;
    pc_int86(0x21, &r, &r);
    EXPECT_EQ(r.x.cx, 1999);
    EXPECT_EQ(r.h.dh, 12);
    EXPECT_EQ(r.h.dl, 24);
    r = Regs{};
    r.h.ah = 0x2C;
    pc_int86(0x21, &r, &r);
    EXPECT_EQ(r.h.ch, 13);
    EXPECT_EQ(r.h.cl, 45);
    // A date that is none is refused and asked for again (Enter keeps the date).
    shell.run("cls");
    shell.host->press_key("Enter");
    EXPECT_EQ(shell.run("date 13-45-1999"), 0);
    EXPECT_EQ(shell.row(1), "Invalid date");
    EXPECT_EQ(shell.row(2), "Current date is Fri 12-24-1999");
    EXPECT_EQ(shell.row(3), "Enter new date (mm-dd-yy):");
}

TEST(CommandInterpreter, FilesWrittenBearThePcsDate) {
    std::tm t{};
    t.tm_year = 91, t.tm_mon = 4, t.tm_mday = 17, t.tm_hour = 21, t.tm_min = 5, t.tm_isdst = -1;
    Shell shell(int64_t(std::mktime(&t)));
    EXPECT_EQ(shell.run("echo made > new.txt"), 0);
    shell.run("cls");
    EXPECT_EQ(shell.run("dir new.txt"), 0);
    EXPECT_EQ(shell.row(6), "NEW      TXT             7 05-17-91   9:05p");  // "made \r\n"
    // A copy keeps the date of the file it copies.
    fs::last_write_time(shell.root / "A.TXT", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    const auto before = fs::last_write_time(shell.root / "A.TXT");
    EXPECT_EQ(shell.run("copy a.txt kept.txt"), 0);
    EXPECT_EQ(fs::last_write_time(shell.root / "kept.txt"), before);
}

TEST(CommandInterpreter, PipesRunThroughSortAndMore) {
    Shell shell;
    shell.write("NAMES.TXT", "delta\r\nAlpha\r\ncharlie\r\nbravo\r\n");
    shell.run("cls");
    EXPECT_EQ(shell.run("sort < names.txt > sorted.txt"), 0);
    EXPECT_EQ(shell.read("sorted.txt"), "Alpha\r\nbravo\r\ncharlie\r\ndelta\r\n");
    EXPECT_EQ(shell.run("type names.txt | sort /r | find /v \"charlie\" > out.txt"), 0);
    EXPECT_EQ(shell.read("out.txt"), "delta\r\nbravo\r\nAlpha\r\n");
    // MORE stops after a screenful (24 rows) until a key.
    std::string many;
    for (int i = 1; i <= 30; ++i) many += "line " + std::to_string(i) + "\r\n";
    shell.write("MANY.TXT", many);
    shell.run("cls");
    shell.host->press_key("Space");
    EXPECT_EQ(shell.run("type many.txt | more"), 0);
    EXPECT_EQ(shell.row(1), "line 7") << "the screen scrolled on after the key";
    EXPECT_EQ(shell.row(24), "line 30");
    EXPECT_EQ(shell.host->steps_left(), 0u) << "MORE took the key";
}

TEST(CommandInterpreter, BatchFilesRunTheirLines) {
    Shell shell;
    shell.write("SETUP.BAT",
                "@echo off\r\n"
                "rem makes a folder when it is not there\r\n"
                "if exist games\\nul goto have\r\n"
                "md games\r\n"
                ":have\r\n"
                "echo %1 and %2> games\\args.txt\r\n"
                "shift\r\n"
                "echo then %1>> games\\args.txt\r\n"
                "if not \"%1\"==\"two\" echo wrong>> games\\args.txt\r\n"
                "if \"%1\"==\"two\" echo equal>> games\\args.txt\r\n"
                "nosuch\r\n"
                "if errorlevel 1 echo failed>> games\\args.txt\r\n"
                "call second\r\n"
                "echo back>> games\\args.txt\r\n"
                "\x1a" "echo after the end>> games\\args.txt\r\n");
    shell.write("SECOND.BAT", "@echo second>> games\\args.txt\r\n");
    EXPECT_EQ(shell.run("setup one two"), 0);
    EXPECT_TRUE(fs::is_directory(shell.root / "games"));
    EXPECT_EQ(shell.read("games/args.txt"), "one and two\r\nthen two\r\nequal\r\nfailed\r\nsecond\r\nback\r\n");
    // Run again: the folder is there, so md is skipped (no message of it).
    shell.run("cls");
    EXPECT_EQ(shell.run("setup.bat a b"), 0);
    EXPECT_EQ(shell.row(1), "Bad command or file name") << "only the line naming no command shows";
    EXPECT_EQ(shell.row(2), "");
}

TEST(CommandInterpreter, DirPagedStopsAfterEachScreenful) {
    Shell shell;
    for (int i = 0; i < 30; ++i) shell.write("F" + std::to_string(100 + i) + ".TXT", "x");
    shell.run("cls");
    shell.host->press_key("Space");
    EXPECT_EQ(shell.run("dir /p"), 0);
    EXPECT_EQ(shell.host->steps_left(), 0u) << "one pause in 32 entries on a 25-row screen";
    std::string screen;
    for (int r = 1; r <= 25; ++r) screen += shell.row(r) + "\n";
    EXPECT_NE(screen.find("Press any key to continue . . ."), std::string::npos) << screen;
    EXPECT_NE(screen.find("bytes free"), std::string::npos) << screen;
}

TEST(CommandInterpreter, CommandComRunsALineOrItsPromptUntilExit) {
    Shell shell;
    shell.run("cls");
    EXPECT_EQ(shell.run("command /c echo once"), 0);
    EXPECT_EQ(shell.row(1), "once");
    shell.run("cls");
    shell.host->type("echo inside");
    shell.host->press_key("Enter");
    shell.host->type("exit");
    shell.host->press_key("Enter");
    EXPECT_EQ(shell.run("command"), 0);
    EXPECT_EQ(shell.row(2), "Microsoft(R) MS-DOS(R) Version 5.00");
    EXPECT_EQ(shell.row(5), "D:\\>echo inside");
    EXPECT_EQ(shell.row(6), "inside");
    EXPECT_EQ(shell.row(8), "D:\\>exit");
}

TEST(CommandInterpreter, SetLastsAsLongAsItsCommandLine) {
    Shell shell;
    shell.write("VARS.BAT",
                "@echo off\r\n"
                "set where=d:\\\r\n"
                "set Name=%1\r\n"
                "echo %name% in %WHERE%, %unset%.> vars.txt\r\n"
                "set name=\r\n"
                "set >> vars.txt\r\n");
    EXPECT_EQ(shell.run("vars quorvex"), 0);
    EXPECT_EQ(shell.read("vars.txt"),
              "quorvex in d:\\, .\r\n"
              "COMSPEC=C:\\COMMAND.COM\r\nPROMPT=$p$g\r\nWHERE=d:\\\r\n");
    // The next command line is another COMMAND.COM: what SET made is gone.
    shell.run("cls");
    EXPECT_EQ(shell.run("set"), 0);
    EXPECT_EQ(shell.row(3), "");
}

}  // namespace
