// The message box: its width rule, placement, colours, the prompt inside it,
// the box that is registered but not drawn, and a box that win_open refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "quorvex.h"
#include "text_checks.h"

using text_checks::Screen;
using text_checks::differences;

namespace {

struct Piece {
    int col, row, length;
};

struct BoxCase {
    size_t message_length;
    int x1, x2;                        // the box's corners (x1, 4) and (x2, 10)
    std::vector<Piece> prompt_pieces;  // where "Bitte beliebige Taste ..." lands
};

const std::vector<BoxCase> box_cases = {
    {10, 18, 60, {{20, 8, 34}}},
    {28, 9, 69, {{11, 8, 34}}},             // the widest box: 60 columns
    {29, 23, 55, {{25, 8, 29}, {25, 9, 5}}},  // one character more: 32 columns
    {30, 22, 55, {{24, 8, 30}, {24, 9, 4}}},
    {73, 1, 77, {{3, 8, 34}}},              // the last message that gets a frame
};

// Names the case in test listings.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.message_length << " characters"; }

class MessageBoxLayout : public ::testing::TestWithParam<BoxCase> {};

// While the box waits for its key: frame and title bright white on brown
// (6Fh), interior yellow on light grey (7Eh), the message on interior row 2,
// the prompt on interior row 4 from its second column, the shadow 07h. After
// the key the screen, the cursor, the colours and the stack are as before.
TEST_P(MessageBoxLayout, DrawsTheBoxAndRemovesItAfterTheKey) {
    const BoxCase& c = GetParam();
    HeadlessHost& host = pc_boot_headless(text_checks::no_mouse());
    scr_init();
    text_fg = 2;
    text_bg = 0;
    cur_goto(7, 20);
    const Screen before = Screen::of(host);
    const std::string message = text_checks::sample_text(c.message_length);

    bool seen = false;
    host.checkpoint([&] {
        seen = true;
        Screen got = Screen::of(host);
        const int x1 = c.x1, x2 = c.x2;
        // single-line frame (frame_style 1) in columns x1..x2-1
        EXPECT_EQ(got.ch(x1, 4), 0xDA);
        EXPECT_EQ(got.ch(x2 - 1, 4), 0xBF);
        EXPECT_EQ(got.ch(x1, 10), 0xC0);
        EXPECT_EQ(got.ch(x2 - 1, 10), 0xD9);
        EXPECT_EQ(got.ch(x1, 7), 0xB3);
        EXPECT_EQ(got.ch(x2 - 1, 7), 0xB3);
        for (int col : {x1, x2 - 1}) {
            for (int row = 4; row <= 10; ++row) EXPECT_EQ(got.attr(col, row), 0x6F) << col << "," << row;
        }
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&got.ch(x1 + 2, 4)), 3), " ! ");
        EXPECT_EQ(got.attr(x1 + 1, 5), 0x7E);
        EXPECT_EQ(got.attr(x2 - 2, 9), 0x7E);
        EXPECT_EQ(got.attr(x2, 5), 0x07) << "shadow column";
        EXPECT_EQ(got.attr(x1 + 1, 11), 0x07) << "shadow row";
        EXPECT_EQ(got.ch(x2, 5), before.chars[(5 - 1) * 80 + x2 - 1]) << "the shadow keeps the characters";

        // the interior blank in 7Eh but for the message and the prompt
        Screen want = got;
        for (int row = 5; row <= 9; ++row) want.put(x1 + 1, row, std::string(x2 - x1 - 2, ' '), 0x7E);
        want.put(x1 + 1, 6, message, 0x7E);
        size_t used = 0;
        for (const Piece& piece : c.prompt_pieces) {
            want.put(piece.col, piece.row, text_checks::any_key_prompt.substr(used, piece.length), 0x7E);
            used += piece.length;
        }
        EXPECT_EQ(differences(got, want), "") << "message at (" << x1 + 1 << ", 6), prompt in its pieces";
    });
    host.press_key("Enter");

    msg_box(message.c_str());

    EXPECT_TRUE(seen);
    EXPECT_EQ(differences(Screen::of(host), before), "");
    EXPECT_EQ(win_count, 0);
    EXPECT_EQ(cur_col(), 7);
    EXPECT_EQ(cur_row(), 20);
    EXPECT_EQ(text_fg, 2);
    EXPECT_EQ(text_bg, 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, MessageBoxLayout, ::testing::ValuesIn(box_cases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) {
                             return "message" + std::to_string(info.param.message_length);
                         });

// From 74 characters on an 80-column screen x1 is 0: the box is registered
// and its area saved, but nothing is drawn; message and prompt go onto the
// screen unframed in the caller's colours, and vanish with the box.
TEST(MessageBoxUnframed, LongMessagesAreWrittenWithoutAFrame) {
    for (size_t length : {74u, 75u}) {
        SCOPED_TRACE(length);
        HeadlessHost& host = pc_boot_headless(text_checks::no_mouse());
        scr_init();
        text_fg = 7;
        text_bg = 0;
        cur_goto(1, 1);
        const Screen before = Screen::of(host);
        const std::string message = text_checks::sample_text(length);
        Screen want = before;
        want.put(1, 6, message, 0x07);
        want.put(2, 8, text_checks::any_key_prompt, 0x07);
        bool seen = false;
        host.checkpoint([&] {
            seen = true;
            EXPECT_EQ(win_count, 1);
            EXPECT_EQ(differences(Screen::of(host), want), "");
        });
        host.press_key("Esc");
        msg_box(message.c_str());
        EXPECT_TRUE(seen);
        EXPECT_EQ(win_count, 0);
        EXPECT_EQ(differences(Screen::of(host), before), "");
    }
}

// With the stack full the box is refused: the refusal shows on the bottom
// line and the caller's windows stay open, untouched, with the key unread.
TEST(MessageBoxRefused, LeavesTheCallersFullStackAlone) {
    HeadlessHost& host = pc_boot_headless(text_checks::no_mouse());
    scr_init();
    for (int k = 0; k < win_max; ++k) {
        ASSERT_EQ(win_open("", static_cast<int16_t>(1 + k % 40), 2, static_cast<int16_t>(20 + k % 40), 8, 15, 1, 1),
                  0);
    }
    ASSERT_EQ(win_count, win_max);
    win_goto(2, 2);
    const Screen before = Screen::of(host);
    const WindowRecord top = win_table[win_max - 1];
    const int16_t bounds[] = {win_left, win_top, win_right, win_bottom};
    host.key(0x1E, 'a');

    msg_box("Hallo Welt");

    EXPECT_EQ(win_count, win_max);
    EXPECT_EQ(std::memcmp(&top, &win_table[win_max - 1], sizeof top), 0);
    EXPECT_EQ(win_left, bounds[0]);
    EXPECT_EQ(win_top, bounds[1]);
    EXPECT_EQ(win_right, bounds[2]);
    EXPECT_EQ(win_bottom, bounds[3]);
    Screen got = Screen::of(host);
    const std::string refusal = "Window Allocation Error : To many Windows defined";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&got.ch(1, 25)), refusal.size()), refusal);
    for (int col = 1; col <= 80; ++col) got.ch(col, 25) = before.chars[24 * 80 + col - 1];
    for (int col = 1; col <= 80; ++col) got.attr(col, 25) = before.attrs[24 * 80 + col - 1];
    EXPECT_EQ(differences(got, before), "") << "only the bottom line changed";
    EXPECT_EQ(kbd_getkey_at(0, 0), 'a') << "the box did not wait for a key";
    for (int k = win_max; k >= 1; --k) ASSERT_EQ(win_close(static_cast<int16_t>(k)), 0);
}

}  // namespace
