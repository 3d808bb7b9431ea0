// J/N prompt cases, the same in both releases: included once by the test
// program of each release.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "bios_data_area.h"
#include "forms_checks.h"

namespace yes_no_cases {

using forms_checks::Key;
using forms_checks::named;
using forms_checks::typed;

constexpr int question_col = 5;
constexpr int question_row = 3;
inline const std::string question = "Weiter ?";                 // 8 characters
constexpr int answer_col = question_col + 8 + 1;               // one cell left free

struct AnswerCase {
    const char* name;
    std::vector<Key> keys;
    int16_t result;
    char shown;  // the final letter at the answer column
};

inline const std::vector<AnswerCase> answer_cases = {
    {"Enter", {named("Enter")}, 1, 'J'},
    {"UpperJ", {typed("J")}, 1, 'J'},
    {"LowerJ", {typed("j")}, 1, 'J'},
    {"UpperN", {typed("N")}, 0, 'N'},
    {"LowerN", {typed("n")}, 0, 'N'},
    {"Esc", {named("Esc")}, 27, 'J'},
    {"AltF3ReadsAsLowerJ", {named("Alt+F3")}, 1, 'J'},
    {"AltF7ReadsAsLowerN", {named("Alt+F7")}, 0, 'N'},
    {"OtherKeysAreIgnored", {typed("x"), named("Up"), typed("1"), typed("n")}, 0, 'N'},
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class YesNoPrompt : public ::testing::TestWithParam<AnswerCase> {};

// The question stands at its place, the cell behind it is left alone, the
// answer letter one further on; the prompt ends with the cursor hidden at
// the answer column.
TEST_P(YesNoPrompt, AnswersAndLeavesTheFinalLetter) {
    const AnswerCase& c = GetParam();
    HeadlessHost& host = forms_checks::boot();
    cur_goto(1, question_row);
    scr_puts("################################");
    forms_checks::script(host, c.keys);

    EXPECT_EQ(inp_yes_no(question_col, question_row, question.c_str(), 0), c.result);

    EXPECT_TRUE(host.script_done());
    EXPECT_EQ(forms_checks::cells(host, question_col, question_row, 8), question);
    EXPECT_EQ(host.char_at(answer_col - 1, question_row), '#') << "the cell between stays as it was";
    EXPECT_EQ(host.char_at(answer_col, question_row), static_cast<uint8_t>(c.shown));
    EXPECT_EQ(host.char_at(answer_col + 1, question_row), '#');
    EXPECT_EQ(host.cursor_col(), answer_col);
    EXPECT_EQ(host.cursor_row(), question_row);
    EXPECT_EQ(pc_peekb(bda::segment, bda::cursor_start_line), 0x10) << "cursor shape 0: hidden";
}

INSTANTIATE_TEST_SUITE_P(Keys, YesNoPrompt, ::testing::ValuesIn(answer_cases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// Before every key "J" is offered at the answer column under a block cursor:
// a rejected key, echoed there, is overwritten by "J" before the next read.
TEST(YesNoPromptWait, OffersJBeforeEveryKey) {
    HeadlessHost& host = forms_checks::boot();
    int looks = 0;
    auto look = [&] {
        ++looks;
        EXPECT_EQ(host.char_at(answer_col, question_row), 'J');
        EXPECT_EQ(host.cursor_col(), answer_col);
        EXPECT_EQ(host.cursor_row(), question_row);
        EXPECT_EQ(pc_peekb(bda::segment, bda::cursor_start_line), 0x00) << "full block";
        EXPECT_EQ(pc_peekb(bda::segment, bda::cursor_end_line), 0x07) << "full block";
    };
    host.checkpoint(look);
    host.type("x");
    host.checkpoint(look);
    host.type("?");
    host.checkpoint(look);
    host.type("N");
    EXPECT_EQ(inp_yes_no(question_col, question_row, question.c_str(), 0), 0);
    EXPECT_EQ(looks, 3);
}

// Window-relative positions count inside the interior of the top window;
// a place outside it moves onto the nearest interior edge.
TEST(YesNoPromptWindow, RelativePlaceIsClampedToTheInterior) {
    struct Place {
        int16_t col, row;
        int want_col, want_row;
    };
    for (const Place& p : {Place{3, 2, 13, 7}, Place{50, 50, 29, 11}, Place{0, 0, 11, 6}}) {
        SCOPED_TRACE(std::to_string(p.col) + "," + std::to_string(p.row));
        HeadlessHost& host = forms_checks::boot();
        win_open(" T ", 10, 5, 30, 12, 15, 1, 0);  // interior 11..29 by 6..11
        host.type("j");
        EXPECT_EQ(inp_yes_no(p.col, p.row, "Ok?", 1), 1);
        EXPECT_EQ(forms_checks::cells(host, p.want_col, p.want_row, 3), "Ok?");
        EXPECT_EQ(host.char_at(p.want_col + 4, p.want_row), 'J');
        win_close(win_count);  // the library's globals outlive the next boot
    }
}

}  // namespace yes_no_cases
