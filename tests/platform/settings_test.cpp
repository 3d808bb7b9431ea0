// The QUORVEX_* settings: accepted values, defaults, the messages for values
// that are not accepted, and what a program started from the environment
// does with them.
#include <gtest/gtest.h>

#include <ctime>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

#include "headless.h"
#include "pc.h"
#include "settings.h"

namespace {

void clear_environment() {
    for (char** e = environ; *e;) {
        std::string entry = *e;
        if (entry.rfind("QUORVEX_", 0) == 0) {
            unsetenv(entry.substr(0, entry.find('=')).c_str());
            e = environ;  // the array may have changed
        } else {
            ++e;
        }
    }
}

TEST(Settings, Defaults) {
    clear_environment();
    PcSettings s = settings_from_environment();
    EXPECT_EQ(s.mouse, MouseKind::two);
    EXPECT_EQ(s.mouse_version_major, 8);
    EXPECT_EQ(s.mouse_version_minor, 20);
    EXPECT_EQ(s.mouse_type, 4);
    EXPECT_EQ(s.mouse_irq, 12);
    EXPECT_EQ(s.display, DisplayKind::colour);
    EXPECT_EQ(s.rows, 0) << "the host decides";
    EXPECT_EQ(s.host, HostKind::automatic);
    for (const auto& p : s.printers) EXPECT_EQ(p.kind, PrinterSetting::Kind::none);
    EXPECT_EQ(s.printer_timeout_ms, 3000);
    EXPECT_TRUE(s.drives.empty());
    EXPECT_FALSE(s.alt_screen);
    EXPECT_EQ(s.standard_output, StdoutKind::console);
    EXPECT_EQ(PcSettings{}.standard_output, StdoutKind::untouched) << "a test's own boot keeps its output";
    EXPECT_TRUE(s.transcript) << "a headless run's output is in its log";
    EXPECT_FALSE(PcSettings{}.transcript);
    EXPECT_EQ(s.script_left, ScriptLeftKind::warn);
}

struct Good {
    const char* name;
    const char* value;
    std::function<bool(const PcSettings&)> holds;
};

TEST(Settings, AcceptedValues) {
    const Good cases[] = {
        {"QUORVEX_MOUSE", "none", [](auto& s) { return s.mouse == MouseKind::none; }},
        {"QUORVEX_MOUSE", "Three", [](auto& s) { return s.mouse == MouseKind::three; }},
        {"QUORVEX_MOUSE", "other", [](auto& s) { return s.mouse == MouseKind::other; }},
        {"QUORVEX_MOUSE", "counted", [](auto& s) { return s.mouse == MouseKind::counted; }},
        {"QUORVEX_MOUSE_VERSION", "6.26",
         [](auto& s) { return s.mouse_version_major == 6 && s.mouse_version_minor == 26; }},
        {"QUORVEX_MOUSE_TYPE", "serial", [](auto& s) { return s.mouse_type == 2; }},
        {"QUORVEX_MOUSE_TYPE", "5", [](auto& s) { return s.mouse_type == 5; }},
        {"QUORVEX_MOUSE_TYPE", "0", [](auto& s) { return s.mouse_type == 0; }},
        {"QUORVEX_MOUSE_TYPE", "255", [](auto& s) { return s.mouse_type == 255; }},
        {"QUORVEX_MOUSE_IRQ", "0", [](auto& s) { return s.mouse_irq == 0; }},
        {"QUORVEX_MOUSE_IRQ", "15", [](auto& s) { return s.mouse_irq == 15; }},
        {"QUORVEX_DISPLAY", "color", [](auto& s) { return s.display == DisplayKind::colour; }},
        {"QUORVEX_DISPLAY", "mono", [](auto& s) { return s.display == DisplayKind::mono; }},
        {"QUORVEX_DISPLAY", "ega-mono", [](auto& s) { return s.display == DisplayKind::ega_mono; }},
        {"QUORVEX_SCREEN", "80x43", [](auto& s) { return s.cols == 80 && s.rows == 43; }},
        {"QUORVEX_SCREEN", "80x50", [](auto& s) { return s.rows == 50; }},
        {"QUORVEX_HOST", "headless", [](auto& s) { return s.host == HostKind::headless; }},
        {"QUORVEX_HOST", "terminal", [](auto& s) { return s.host == HostKind::terminal; }},
        {"QUORVEX_WINDOW_SCALE", "3", [](auto& s) { return s.window_scale == 3; }},
        {"QUORVEX_WINDOW_SCALE", "16", [](auto& s) { return s.window_scale == 16; }},
        {"QUORVEX_WINDOW_SCALE", "Auto", [](auto& s) { return s.window_scale == 0; }},
        {"QUORVEX_FULLSCREEN", "1", [](auto& s) { return s.fullscreen; }},
        {"QUORVEX_SOUND", "off", [](auto& s) { return s.sound == SoundKind::off; }},
        {"QUORVEX_SOUND", "Bell", [](auto& s) { return s.sound == SoundKind::bell; }},
        {"QUORVEX_SOUND", "auto", [](auto& s) { return s.sound == SoundKind::automatic; }},
        {"QUORVEX_LPT1", "file:/tmp/out.prn",
         [](auto& s) { return s.printers[0].kind == PrinterSetting::Kind::file && s.printers[0].target == "/tmp/out.prn"; }},
        {"QUORVEX_LPT3", "command:lpr -P x",
         [](auto& s) { return s.printers[2].kind == PrinterSetting::Kind::command && s.printers[2].target == "lpr -P x"; }},
        {"QUORVEX_PRINTER_TIMEOUT", "0", [](auto& s) { return s.printer_timeout_ms == 0; }},
        {"QUORVEX_PRINTER_TIMEOUT", "600000", [](auto& s) { return s.printer_timeout_ms == 600000; }},
        {"QUORVEX_TEXT_FILES", "LF", [](auto& s) { return s.text_files_lf; }},
        {"QUORVEX_TEXT_FILES", "crlf", [](auto& s) { return !s.text_files_lf; }},
        {"QUORVEX_FILES", "8", [](auto& s) { return s.files == 8; }},
        {"QUORVEX_FILES", "255", [](auto& s) { return s.files == 255; }},
        {"QUORVEX_DATE", "1991-05-17T09:30:00",
         [](auto& s) {
             std::tm t{};
             t.tm_year = 91, t.tm_mon = 4, t.tm_mday = 17, t.tm_hour = 9, t.tm_min = 30, t.tm_isdst = -1;
             return s.start_date_s == int64_t(std::mktime(&t));
         }},
        {"QUORVEX_DATE", "2000-02-29",
         [](auto& s) {
             std::tm t{};
             t.tm_year = 100, t.tm_mon = 1, t.tm_mday = 29, t.tm_isdst = -1;
             return s.start_date_s == int64_t(std::mktime(&t));
         }},
        {"QUORVEX_TONE_LOG", "tones.txt", [](auto& s) { return s.tone_log == "tones.txt"; }},
        {"QUORVEX_DRIVE_A", QUORVEX_SOURCE_DIR,
         [](auto& s) { return s.drives.at('A').folder == QUORVEX_SOURCE_DIR && !s.drives.at('A').read_only; }},
        {"QUORVEX_DRIVE_Z", "ro:" QUORVEX_SOURCE_DIR "/tests",
         [](auto& s) { return s.drives.at('Z').folder == QUORVEX_SOURCE_DIR "/tests" && s.drives.at('Z').read_only; }},
        {"QUORVEX_DRIVE_B", "", [](auto& s) { return s.drives.count('B') == 0; }},
        {"QUORVEX_SCRIPT", "in.txt", [](auto& s) { return s.script == "in.txt"; }},
        {"QUORVEX_SCREEN_DUMP", "out.txt", [](auto& s) { return s.screen_dump == "out.txt"; }},
        {"QUORVEX_ALT_SCREEN", "1", [](auto& s) { return s.alt_screen; }},
        {"QUORVEX_STDOUT", "Untouched", [](auto& s) { return s.standard_output == StdoutKind::untouched; }},
        {"QUORVEX_STDOUT", "console", [](auto& s) { return s.standard_output == StdoutKind::console; }},
        {"QUORVEX_TRANSCRIPT", "0", [](auto& s) { return !s.transcript; }},
        {"QUORVEX_TRANSCRIPT", "1", [](auto& s) { return s.transcript; }},
        {"QUORVEX_SCRIPT_LEFT", "Fail", [](auto& s) { return s.script_left == ScriptLeftKind::fail; }},
        {"QUORVEX_SCRIPT_LEFT", "warn", [](auto& s) { return s.script_left == ScriptLeftKind::warn; }},
    };
    for (const Good& c : cases) {
        clear_environment();
        setenv(c.name, c.value, 1);
        PcSettings s;
        ASSERT_NO_THROW(s = settings_from_environment()) << c.name << "=" << c.value;
        EXPECT_TRUE(c.holds(s)) << c.name << "=" << c.value;
    }
}

TEST(Settings, RefusedValuesNameTheVariableAndWhatItAccepts) {
    struct Bad { const char* name; const char* value; const char* accepted; } cases[] = {
        {"QUORVEX_MOUSE", "four", "none, two, three, other or counted"},
        {"QUORVEX_MOUSE", "", "none, two, three, other or counted"},
        {"QUORVEX_MOUSE_VERSION", "8", "MAJOR.MINOR"},
        {"QUORVEX_MOUSE_VERSION", "8.256", "MAJOR.MINOR"},
        {"QUORVEX_MOUSE_VERSION", "x.1", "MAJOR.MINOR"},
        {"QUORVEX_MOUSE_TYPE", "usb", "bus, serial, inport, ps2, hp or 0-255"},
        {"QUORVEX_MOUSE_TYPE", "256", "bus, serial, inport, ps2, hp or 0-255"},
        {"QUORVEX_MOUSE_IRQ", "16", "0-15"},
        {"QUORVEX_MOUSE_IRQ", "-1", "0-15"},
        {"QUORVEX_DISPLAY", "vga", "colour, color, mono or ega-mono"},
        {"QUORVEX_SCREEN", "132x25", "80x25, 80x43 or 80x50"},
        {"QUORVEX_HOST", "x11", "auto, terminal, headless or window"},
        {"QUORVEX_WINDOW_SCALE", "0", "auto or a whole factor 1-16"},
        {"QUORVEX_WINDOW_SCALE", "17", "auto or a whole factor 1-16"},
        {"QUORVEX_WINDOW_SCALE", "2x", "auto or a whole factor 1-16"},
        {"QUORVEX_FULLSCREEN", "yes", "0 or 1"},
        {"QUORVEX_SOUND", "beep", "auto, speaker, bell or off"},
        {"QUORVEX_LPT2", "file:", "none, file:PATH or command:COMMAND"},
        {"QUORVEX_LPT1", "/dev/lp0", "none, file:PATH or command:COMMAND"},
        {"QUORVEX_PRINTER_TIMEOUT", "600001", "milliseconds 0-600000"},
        {"QUORVEX_PRINTER_TIMEOUT", "5s", "milliseconds 0-600000"},
        {"QUORVEX_PRINTER_TIMEOUT", "", "milliseconds 0-600000"},
        {"QUORVEX_TEXT_FILES", "dos", "crlf (as on DOS) or lf"},
        {"QUORVEX_FILES", "7", "8-255"},
        {"QUORVEX_FILES", "256", "8-255"},
        {"QUORVEX_DATE", "1979-12-31", "YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS"},
        {"QUORVEX_DATE", "1991-05-17 09:30", "YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS"},
        {"QUORVEX_DATE", "1991-13-01", "YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS"},
        {"QUORVEX_DATE", "1991-02-30", "a date of the calendar"},
        {"QUORVEX_DATE", "1991-05-17T24:00:00", "YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS"},
        {"QUORVEX_TONE_LOG", "", "a file name"},
        {"QUORVEX_DRIVE_C", "ro:", "an existing folder, ro:FOLDER"},
        {"QUORVEX_DRIVE_D", "/no/such/quorvex/folder", "an existing folder, ro:FOLDER"},
        {"QUORVEX_DRIVE_E", "ro:/no/such/quorvex/folder", "an existing folder, ro:FOLDER"},
        {"QUORVEX_DRIVE_F", QUORVEX_SOURCE_DIR "/README.md", "an existing folder, ro:FOLDER"},
        {"QUORVEX_ALT_SCREEN", "yes", "0 or 1"},
        {"QUORVEX_STDOUT", "screen", "console or untouched"},
        {"QUORVEX_TRANSCRIPT", "off", "0 or 1"},
        {"QUORVEX_SCRIPT_LEFT", "error", "warn or fail"},
    };
    for (const Bad& c : cases) {
        clear_environment();
        setenv(c.name, c.value, 1);
        try {
            settings_from_environment();
            ADD_FAILURE() << c.name << "=" << c.value << " was accepted";
        } catch (const SettingsError& e) {
            std::string message = e.what();
            EXPECT_EQ(message.rfind(std::string(c.name) + "=" + c.value + " ", 0), 0u) << message;
            EXPECT_NE(message.find(c.accepted), std::string::npos) << message;
        }
    }
}

TEST(Settings, UnknownVariablesGetAWarningNamingTheClosestSetting) {
    struct Case { const char* name; const char* closest; } cases[] = {
        {"QUORVEX_MOUS", "QUORVEX_MOUSE"},
        {"QUORVEX_MOUSE_VERSOIN", "QUORVEX_MOUSE_VERSION"},
        {"QUORVEX_LTP1", "QUORVEX_LPT1"},
        {"QUORVEX_SCREENDUMP", "QUORVEX_SCREEN_DUMP"},
        {"QUORVEX_DRIVE_a", "QUORVEX_DRIVE_A"},
        {"QUORVEX_HOSTS", "QUORVEX_HOST"},
    };
    for (const Case& c : cases) {
        clear_environment();
        setenv(c.name, "1", 1);
        setenv("QUORVEX_MOUSE", "two", 1);  // a known one gets no warning
        EXPECT_EQ(unknown_setting_warnings(),
                  std::vector<std::string>{std::string(c.name) + " is not a setting; the closest one is " + c.closest});
        ::testing::internal::CaptureStderr();
        EXPECT_NO_THROW(settings_from_environment()) << "a warning only";
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find(std::string("warning: ") + c.name + " is not a setting"), std::string::npos)
            << printed;
    }
    clear_environment();
    setenv("QUORVEX_TERMINAL_STATS", "/tmp/x", 1);
    setenv("QUORVEX_DRIVE_Q", "", 1);
    EXPECT_TRUE(unknown_setting_warnings().empty());
}

using EnvironmentBootDeathTest = ::testing::Test;

TEST_F(EnvironmentBootDeathTest, MissingDriveFolderStopsTheProgramAtStart) {
    clear_environment();
    setenv("QUORVEX_HOST", "headless", 1);
    setenv("QUORVEX_DRIVE_B", "/no/such/quorvex/folder", 1);
    EXPECT_EXIT(pc_peekb(0, 0), ::testing::ExitedWithCode(2),
                "quorvex: QUORVEX_DRIVE_B=/no/such/quorvex/folder is not accepted; use an existing folder");
}

TEST_F(EnvironmentBootDeathTest, ScriptThatIsAFolderCannotBeRead) {
    clear_environment();
    setenv("QUORVEX_HOST", "headless", 1);
    setenv("QUORVEX_SCRIPT", QUORVEX_SOURCE_DIR, 1);
    EXPECT_EXIT(pc_peekb(0, 0), ::testing::ExitedWithCode(2),
                std::string("quorvex: QUORVEX_SCRIPT=") + QUORVEX_SOURCE_DIR + ": the file cannot be read");
}

TEST_F(EnvironmentBootDeathTest, ScreenDumpThatCannotBeWrittenFailsTheRun) {
    std::string script = ::testing::TempDir() + "quorvex_dump_script_" + std::to_string(getpid());
    { std::ofstream(script) << "key a\n"; }
    clear_environment();
    setenv("QUORVEX_HOST", "headless", 1);
    setenv("QUORVEX_SCRIPT", script.c_str(), 1);
    setenv("QUORVEX_SCREEN_DUMP", "/no/such/quorvex/folder/final", 1);
    EXPECT_EXIT(
        {
            Regs r{};
            pc_int86(0x16, &r, &r);
            std::exit(0);  // the program itself ends well
        },
        ::testing::ExitedWithCode(2), "QUORVEX_SCREEN_DUMP=/no/such/quorvex/folder/final cannot be written");
    std::remove(script.c_str());
}

TEST_F(EnvironmentBootDeathTest, RefusedSettingStopsTheProgramAtStart) {
    clear_environment();
    setenv("QUORVEX_HOST", "headless", 1);
    setenv("QUORVEX_DISPLAY", "plasma", 1);
    EXPECT_EXIT(pc_peekb(0, 0), ::testing::ExitedWithCode(2),
                "quorvex: QUORVEX_DISPLAY=plasma is not accepted; use colour, color, mono or ega-mono");
}

TEST_F(EnvironmentBootDeathTest, NoTerminalAndNoHostChosen) {
    clear_environment();
    EXPECT_EXIT(
        {
            // The death test's child has no terminal on standard input,
            // and no controlling terminal to fall back on.
            int null = open("/dev/null", O_RDONLY);
            dup2(null, 0);
            setsid();
            pc_peekb(0, 0);
        },
        ::testing::ExitedWithCode(2), "QUORVEX_HOST=headless");
}

TEST_F(EnvironmentBootDeathTest, MalformedScriptNamesFileAndLine) {
    std::string path = ::testing::TempDir() + "quorvex_bad_script_" + std::to_string(getpid());
    { std::ofstream(path) << "# comment\nkey Enter\nwiggle 3\n"; }
    clear_environment();
    setenv("QUORVEX_HOST", "headless", 1);
    setenv("QUORVEX_SCRIPT", path.c_str(), 1);
    EXPECT_EXIT(pc_peekb(0, 0), ::testing::ExitedWithCode(2), path + ":3: unknown step 'wiggle'");
    std::remove(path.c_str());
}

TEST_F(EnvironmentBootDeathTest, ScriptedProgramLeavesItsScreenInTheDump) {
    std::string script = ::testing::TempDir() + "quorvex_script_" + std::to_string(getpid());
    std::string dump = script + ".dump";
    std::string mid = script + ".mid";
    { std::ofstream(script) << "type Gr\xC3\xBC\xC3\x9F" "e\ndump " << mid << "\nkey Esc\n"; }
    clear_environment();
    setenv("QUORVEX_HOST", "headless", 1);
    setenv("QUORVEX_SCRIPT", script.c_str(), 1);
    setenv("QUORVEX_SCREEN_DUMP", dump.c_str(), 1);
    EXPECT_EXIT(
        {
            // Echo keys through the teletype until Esc.
            for (;;) {
                Regs r{};
                r.h.ah = 0;
                pc_int86(0x16, &r, &r);
                if (r.h.al == 27) break;
                r.h.ah = 0x0E;
                pc_int86(0x10, &r, &r);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream in(dump);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.substr(0, 8), "Gr\xC3\xBC\xC3\x9F" "e ");
    std::ifstream in_mid(mid);
    std::string mid_first;
    std::getline(in_mid, mid_first);
    EXPECT_EQ(mid_first, first) << "the dump step saw the echoed text";
    std::remove(script.c_str());
    std::remove(dump.c_str());
    std::remove(mid.c_str());
}

}  // namespace
