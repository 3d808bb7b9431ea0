// minidemo end to end: the built program runs on the headless host from a
// script, and its screen is dumped at each step.
#include <gtest/gtest.h>

#include <string>

#include "demo_process.h"

namespace {

const std::string prompt = "Start Maus-Minidemo (linke Maustaste) - beenden mit ESC";
const std::string closing = "Ende Maus-Minidemo .. DEMO Programm mit QUORVEX Vers. 2.10";
const std::string any_key = "Bitte beliebige Taste bet\x84tigen ..";

std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
const std::string blank_row(80, ' ');

// The screen as the program shows it between windows: the prompt on row 1
// (the cursor's start cell on a freshly booted PC), every other row blank.
std::string idle_screen() {
    std::string screen = padded(prompt) + "\n";
    for (int row = 2; row <= 25; ++row) screen += blank_row + "\n";
    return screen;
}

// Checks that the dump shows one "HALLO" window with corners (x, y) and
// (x + 38, y + 3) over the idle screen: frame in columns x..x+37, the title
// from column x + 2, the prompt in the first interior row; nothing else.
void expect_hallo_at(const demo_process::Result& run, const std::string& dump, int x, int y) {
    SCOPED_TRACE(dump);
    const std::string screen = run.dump(dump);
    ASSERT_FALSE(screen.empty()) << "no dump " << dump << "; output: " << run.output;
    for (int row = 1; row <= 25; ++row) {
        std::string want = row == 1 ? padded(prompt) : blank_row;
        auto frame_row = [&](char left, char fill, char right) {
            want.replace(x - 1, 38, std::string(1, left) + std::string(36, fill) + std::string(1, right));
        };
        if (row == y) {
            frame_row('\xDA', '\xC4', '\xBF');
            want.replace(x + 1, 5, "HALLO");
        } else if (row == y + 1 || row == y + 2) {
            frame_row('\xB3', ' ', '\xB3');
            if (row == y + 1) want.replace(x, any_key.size(), any_key);
        } else if (row == y + 3) {
            frame_row('\xC0', '\xC4', '\xD9');
        }
        EXPECT_EQ(demo_process::row_of(screen, row), want) << "row " << row;
    }
}

TEST(MinidemoProgram, ClicksOpenHalloAtThePointerUntilEsc) {
    const demo_process::Result run = demo_process::run(QUORVEX_MINIDEMO, R"(
dump start
# columns 41 and 42 are the last before and the first after the clamp
click 41 7
dump hallo_col41
key Esc
dump after_esc
click 42 25
dump hallo_col42_row25
key Enter
# keys typed while no window is open are dropped
type xyz
key F1
dump after_keys
click 1 20
dump hallo_row20
key a
click 80 21
dump hallo_row21
key b
key Esc
)");
    ASSERT_EQ(run.exit_code, 0) << run.output;

    EXPECT_EQ(run.dump("start"), idle_screen());
    expect_hallo_at(run, "hallo_col41", 41, 7);
    // The Esc that closed the window was the window's key, not the main loop's.
    EXPECT_EQ(run.dump("after_esc"), idle_screen());
    expect_hallo_at(run, "hallo_col42_row25", 40, 21);
    // Had the typed keys stayed in the input, the next window would have
    // taken one of them and closed before this dump.
    EXPECT_EQ(run.dump("after_keys"), idle_screen());
    expect_hallo_at(run, "hallo_row20", 1, 20);
    expect_hallo_at(run, "hallo_row21", 40, 21);

    std::string final_screen = padded(closing) + "\n";
    for (int row = 2; row <= 25; ++row) final_screen += blank_row + "\n";
    EXPECT_EQ(run.dump("final"), final_screen) << "the closing line covers the prompt";
}

// A screen dump that cannot be written fails the run, whether the dump is
// the final screen or a step of the script; the message names the file.
TEST(MinidemoProgram, DumpThatCannotBeWrittenEndsWithStatus2) {
    const std::string nowhere = "/no/such/quorvex/folder";
    const demo_process::Result final_dump =
        demo_process::run(QUORVEX_MINIDEMO, "key Esc\n", {{"QUORVEX_SCREEN_DUMP", nowhere + "/final"}});
    EXPECT_EQ(final_dump.exit_code, 2) << final_dump.output;
    EXPECT_NE(final_dump.output.find("QUORVEX_SCREEN_DUMP=" + nowhere + "/final cannot be written"),
              std::string::npos)
        << final_dump.output;

    const demo_process::Result step = demo_process::run(QUORVEX_MINIDEMO, "# first\ndump " + nowhere + "/shot\nkey Esc\n");
    EXPECT_EQ(step.exit_code, 2) << step.output;
    EXPECT_NE(step.output.find("script:2: the dump step cannot write " + nowhere + "/shot"), std::string::npos)
        << step.output;
}

TEST(MinidemoProgram, WithoutAMouseDriverItStillEndsOnEsc) {
    const demo_process::Result run = demo_process::run(QUORVEX_MINIDEMO, R"(
dump start
click 10 10
key a
key Esc
)", {{"QUORVEX_MOUSE", "none"}});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.dump("start"), idle_screen());
    EXPECT_EQ(demo_process::row_of(run.dump("final"), 1), padded(closing));
}

}  // namespace
