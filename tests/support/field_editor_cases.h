// Field editor cases, the same in both releases: included once by the test
// program of each release.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "forms_checks.h"

namespace field_editor_cases {

using forms_checks::Key;
using forms_checks::named;
using forms_checks::raw;
using forms_checks::repeat;
using forms_checks::typed;

constexpr int field_col = 10;
constexpr int field_row = 5;
constexpr char sentinel = 'Q';  // every buffer byte the call should not touch
constexpr char dot = '\xF9';    // the mark of an untouched position

struct FieldCase {
    const char* name;
    const char* start;  // the buffer's text before the call (pre-fill -1)
    int16_t width;
    char exit_mode;
    char type;
    char mask;
    char prefill;
    std::vector<Key> keys;
    int16_t result;
    std::string buffer;  // buffer[0] .. buffer[width] after the call
    std::string screen;  // the cells from the field's column on
};

inline std::string operator""_b(const char* text, size_t n) { return std::string(text, n); }

inline std::vector<Key> keys(std::initializer_list<std::vector<Key>> parts) {
    std::vector<Key> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The typed sample for the type filters: letters, a digit, the blank,
// punctuation, national letters (ä ö ü Ä Ö Ü ß é è) and upper-half
// characters that are no letters (£ π ░).
inline const std::string filter_sample = "Ab1 c.\x84\x94\x81\x8E\x99\x9A\xE1\x82\x8A\x9C\xE3\xB0";
inline const std::string national = "\x84\x94\x81\x8E\x99\x9A\xE1\x82\x8A";

inline std::string dots(int n) { return std::string(n, dot); }
inline std::string blanks(int n) { return std::string(n, ' '); }
inline std::string sentinels(int n) { return std::string(n, sentinel); }

inline const std::vector<FieldCase> field_cases = {
    // Exit mode "w": an ending key ends at once; the call adds the NUL at
    // buffer[width] that nothing else wrote.
    {"WEnterOnEmptyField", nullptr, 5, 'w', 'x', 0, 0, {named("Enter")}, 13, blanks(5) + "\0"_b, dots(5) + " "},
    {"WNumberEnterAtOnce", nullptr, 4, 'w', 'n', 0, 0, {named("Enter")}, 13, "0000\0"_b, dots(4) + " "},
    {"WEscAfterText", nullptr, 4, 'w', 'x', 0, 0, {typed("ab"), named("Esc")}, 27, "ab\0 Q"_b,
     "ab" + dots(2)},
    {"WFunctionKeyGivesItsScanCode", nullptr, 4, 'w', 'x', 0, 0, {typed("ab"), named("F1")}, 59, "ab\0 Q"_b,
     "ab" + dots(2)},
    {"WTabGivesNine", nullptr, 3, 'w', 'x', 0, 0, {typed("x"), named("Tab")}, 9, "x\0 Q"_b, "x" + dots(2)},
    // Other exit modes: ending keys are ignored until the cursor stands
    // behind the last position, by typing or by Cursor Right.
    {"OtherModeWaitsForTheEnd", nullptr, 3, ' ', 'x', 0, 0,
     {named("Enter"), named("Esc"), named("Up"), named("F1"), typed("ab"), named("Enter"), typed("c"), named("Up")},
     72, "abc\0"_b, "abc "},
    {"OtherModeCursorRightToTheEnd", nullptr, 3, ' ', 'x', 0, 0,
     {named("Right"), named("Right"), named("Enter"), named("Right"), named("Esc")}, 27, "   \0"_b, dots(3) + " "},
    {"TypingPastTheWidthIsIgnored", nullptr, 3, ' ', 'x', 0, 0, {typed("abcd"), named("Enter")}, 13, "abc\0"_b,
     "abc "},
    // Type filters, national letters included.
    {"TypeBLettersAndBlank", nullptr, 20, 'w', 'b', 0, 0, {typed(filter_sample), named("Enter")}, 13,
     "Ab c" + national + "\0"_b + blanks(6) + "Q", "Ab c" + national + dots(7)},
    {"TypeALettersDigitsAndBlank", nullptr, 20, 'w', 'a', 0, 0, {typed(filter_sample), named("Enter")}, 13,
     "Ab1 c" + national + "\0"_b + blanks(5) + "Q", "Ab1 c" + national + dots(6)},
    {"TypeNDigits", nullptr, 6, 'w', 'n', 0, 0, {typed(filter_sample + "42"), named("Enter")}, 13, "142000\0"_b,
     "142" + dots(3)},
    {"OtherTypeEveryPrintable", nullptr, 20, 'w', 'x', 0, 0, {typed(filter_sample), named("Enter")}, 13,
     filter_sample + "\0"_b + blanks(1) + "Q", filter_sample + dots(2)},
    // Mask: the screen shows the mask, the buffer the typed characters.
    {"MaskShowsAsterisks", nullptr, 8, 'w', 'x', '*', 0, {typed("geheim"), named("Enter")}, 13, "geheim\0 Q"_b,
     "******" + dots(2)},
    {"MaskWithPrefillCharacter", nullptr, 5, 'w', 'x', '*', '_', {typed("ab"), named("Enter")}, 13, "ab\0  Q"_b,
     "**___"},
    // Pre-fill -1: the text is shown and kept unless typed over.
    {"PrefillTextTypeOneLetter", "Hallo", 10, 'w', 'x', 0, -1, {typed("X"), named("Enter")}, 13,
     "X\0llo\0"_b + sentinels(5), "X" + blanks(10)},
    {"PrefillTextEnterAtOnce", "Hallo", 10, 'w', 'x', 0, -1, {named("Enter")}, 13, "Hallo\0"_b + sentinels(5),
     "Hallo" + blanks(6)},
    {"PrefillTextCursorRightStopsAtItsEnd", "Hallo", 10, 'w', 'x', 0, -1,
     keys({repeat(named("Right"), 7), {typed("Z"), named("Enter")}}),
     13, "HalloZ\0"_b + sentinels(4), "HalloZ" + blanks(5)},
    // A pre-filled text longer than the field stays whole: the call changes
    // only the field's part, and the text keeps its own terminator beyond.
    {"PrefillLongTextEnterAtOnce", "Langer Text", 4, 'w', 'x', 0, -1, {named("Enter")}, 13, "Lange",
     "Langer Text "},
    {"PrefillLongTextTypedOverBackAtPositionZero", "Langer Text", 4, 'w', 'x', 0, -1,
     {typed("Q"), named("Left"), named("Esc")}, 27, "Qange", "Qanger Text "},
    {"PrefillLongTextTypedInto", "Langer Text", 4, 'w', 'x', 0, -1, {typed("ab"), named("Enter")}, 13,
     "ab\0ge"_b, "ab" + blanks(10)},
    // A pre-filled text whose terminator was typed over, left at position 0,
    // is ended at buffer[width] like an uninitialised buffer.
    {"PrefillTerminatorTypedOverBackAtPositionZero", "ab", 5, 'w', 'x', 0, -1,
     keys({{typed("abcd")}, repeat(named("Left"), 4), {named("Enter")}}), 13, "abcdQ\0"_b, "abcd "},
    // Backspace deletes only text that stood in the field, from the
    // furthest position reached, and never in a number field.
    {"BackspaceAtTheReach", "Hallo", 10, 'w', 'x', 0, -1,
     keys({repeat(named("Right"), 3), {named("Backspace"), typed("Y"), named("Enter")}}), 13,
     "HaY\0o\0"_b + sentinels(5), "HaY" + blanks(8)},
    {"BackspaceTwice", "Hallo", 10, 'w', 'x', 0, -1,
     keys({repeat(named("Right"), 3), {named("Backspace"), named("Backspace"), named("Enter")}}), 13,
     "H\0 lo\0"_b + sentinels(5), "H" + blanks(10)},
    {"BackspaceBehindTheReachDoesNothing", "Hallo", 10, 'w', 'x', 0, -1,
     keys({repeat(named("Right"), 3), {named("Left"), named("Backspace"), named("Enter")}}), 13,
     "Hal\0o\0"_b + sentinels(5), "Ha" + blanks(9)},
    {"BackspaceInANumberFieldDoesNothing", "12345", 8, 'w', 'n', 0, -1,
     keys({repeat(named("Right"), 2), {named("Backspace"), typed("9"), named("Enter")}}), 13,
     "12945\0"_b + sentinels(3), "12945" + blanks(4)},
    {"BackspaceWithPrefillZeroDoesNothing", nullptr, 6, 'w', 'x', 0, 0,
     {typed("ab"), named("Backspace"), typed("c"), named("Enter")}, 13, "abc\0  Q"_b, "abc" + dots(3)},
    {"BackspaceWithPrefillCharacterDoesNothing", nullptr, 6, 'w', 'x', 0, '_',
     {typed("ab"), named("Backspace"), typed("c"), named("Enter")}, 13, "abc\0  Q"_b, "abc___"},
    // The buffer ends behind the furthest position reached, not at the
    // cursor; back at position 0 the call ends it only at buffer[width].
    {"TerminatedAfterTheReach", nullptr, 8, 'w', 'x', 0, 0, {typed("abc"), named("Left"), named("Enter")}, 13,
     "abc\0    Q"_b, "abc" + dots(5)},
    {"BackAtPositionZero", nullptr, 8, 'w', 'x', 0, 0,
     keys({{typed("abc")}, repeat(named("Left"), 3), {named("Enter")}}), 13, "abc     \0"_b, "abc" + dots(5)},
    {"LeftAtPositionZeroStays", nullptr, 4, 'w', 'x', 0, 0, {named("Left"), typed("ab"), named("Enter")}, 13,
     "ab\0 Q"_b, "ab" + dots(2)},
    // Alt+0 (scan code 129) is no ending key and no character.
    {"AltZeroIsIgnored", nullptr, 5, 'w', 'x', 0, 0, {raw(0x81, 0), typed("a"), raw(0x81, 0), named("Enter")}, 13,
     "a\0   Q"_b, "a" + dots(4)},
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldEditor : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldEditor, KeysBufferAndScreen) {
    const FieldCase& c = GetParam();
    HeadlessHost& host = forms_checks::boot();
    char buffer[64];
    std::memset(buffer, sentinel, sizeof buffer);
    if (c.start != nullptr) std::memcpy(buffer, c.start, std::strlen(c.start) + 1);
    forms_checks::script(host, c.keys);

    const int16_t result =
        inp_field(buffer, c.width, c.exit_mode, c.type, c.mask, field_col, field_row, 0, c.prefill);

    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(host.script_done()) << "every scripted key was read";
    ASSERT_EQ(c.buffer.size(), static_cast<size_t>(c.width) + 1) << "the case lists buffer[0..width]";
    EXPECT_EQ(forms_checks::hex({buffer, buffer + c.width + 1}), forms_checks::hex({c.buffer.begin(), c.buffer.end()}));
    EXPECT_EQ(forms_checks::hex([&] {
                  const std::string got = forms_checks::cells(host, field_col, field_row, static_cast<int>(c.screen.size()));
                  return std::vector<uint8_t>(got.begin(), got.end());
              }()),
              forms_checks::hex({c.screen.begin(), c.screen.end()}));
    // Nothing beyond buffer[width] is written: past it lie the sentinels, or
    // the rest of a pre-filled text longer than the field, its terminator
    // included.
    if (c.start != nullptr && std::strlen(c.start) > static_cast<size_t>(c.width))
        EXPECT_STREQ(buffer + c.width + 1, c.start + c.width + 1) << "the rest of the text is kept";
    else
        EXPECT_EQ(buffer[c.width + 1], sentinel) << "nothing beyond buffer[width] is written";
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldEditor, ::testing::ValuesIn(field_cases),
                         [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// The cursor stands at the field's column plus the position while a key is
// awaited; the cursor keys move it without writing.
TEST(FieldEditorCursor, FollowsThePosition) {
    HeadlessHost& host = forms_checks::boot();
    std::vector<std::pair<int, int>> seen;
    auto look = [&] { seen.emplace_back(host.cursor_col(), host.cursor_row()); };
    host.checkpoint(look);
    host.type("ab");
    host.checkpoint(look);
    host.press_key("Left");
    host.checkpoint(look);
    host.press_key("Right");
    host.press_key("Right");
    host.checkpoint(look);
    host.press_key("Enter");
    char buffer[8];
    inp_field(buffer, 5, 'w', 'x', 0, field_col, field_row, 0, 0);
    const std::vector<std::pair<int, int>> want = {
        {field_col, field_row}, {field_col + 2, field_row}, {field_col + 1, field_row}, {field_col + 3, field_row}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(forms_checks::cells(host, field_col, field_row, 5), "ab" + dots(3));
}

// Window-relative positions count inside the top window's interior and are
// clamped onto it; only the start is clamped, the field may run past the
// right edge.
TEST(FieldEditorWindow, RelativeStartIsClampedToTheInterior) {
    struct Place {
        int16_t col, row;
        int want_col, want_row;
    };
    for (const Place& p : {Place{2, 3, 12, 8}, Place{100, 100, 29, 11}, Place{-5, 0, 11, 6}}) {
        SCOPED_TRACE(std::to_string(p.col) + "," + std::to_string(p.row));
        HeadlessHost& host = forms_checks::boot();
        win_open(" T ", 10, 5, 30, 12, 15, 1, 0);  // interior 11..29 by 6..11
        host.checkpoint([&] {
            EXPECT_EQ(host.cursor_col(), p.want_col);
            EXPECT_EQ(host.cursor_row(), p.want_row);
        });
        host.type("ok");
        host.press_key("Enter");
        char buffer[8];
        inp_field(buffer, 4, 'w', 'x', 0, p.col, p.row, 1, 0);
        EXPECT_EQ(forms_checks::cells(host, p.want_col, p.want_row, 4), "ok" + dots(2));
        EXPECT_EQ(std::string(buffer), "ok");
        win_close(win_count);  // the library's globals outlive the next boot
    }
}

}  // namespace field_editor_cases
