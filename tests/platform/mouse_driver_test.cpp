// The resident mouse driver as a program meets it through interrupt 33h:
// reset replies, the hide counter and the text pointer in video memory,
// positions and ranges, and event routines called for scripted mouse input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bios_data_area.h"
#include "headless.h"
#include "mouse_driver.h"
#include "mouse_text_pointer.h"
#include "pc.h"

namespace {

Regs mouse_call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r{};
    r.x.ax = ax;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    pc_int86(0x33, &r, &r);
    return r;
}

void install_routine(uint16_t mask, PcRoutine routine) {
    FarPtr at = pc_code_address(routine);
    Regs r{};
    r.x.ax = 0x0C;
    r.x.cx = mask;
    r.x.dx = at.off;
    SegRegs s{};
    s.es = at.seg;
    pc_int86x(0x33, &r, &r, &s);
}

// The word of a 1-based cell in colour video memory: character | attribute << 8.
uint16_t cell(int col, int row) { return pc_peekw(0xB800, uint16_t(((row - 1) * 80 + (col - 1)) * 2)); }
void put_cell(int col, int row, uint16_t word) {
    pc_pokew(0xB800, uint16_t(((row - 1) * 80 + (col - 1)) * 2), word);
}

// Fills the whole colour screen with one word, so that a drawn pointer stands out.
void fill_screen(uint16_t word) {
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) put_cell(col, row, word);
}

// The cells of an 80 x 25 colour screen that differ from `word`.
struct Cell {
    int col, row;
    uint16_t word;
    bool operator==(const Cell&) const = default;
};
std::vector<Cell> cells_unlike(uint16_t word) {
    std::vector<Cell> found;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
            if (cell(col, row) != word) found.push_back({col, row, cell(col, row)});
    return found;
}

void PrintTo(const Cell& c, std::ostream* os) {
    *os << "(" << c.col << "," << c.row << ")=" << std::hex << c.word;
}

// Position reply of function 03h.
struct Position {
    uint16_t x, y;
    bool operator==(const Position&) const = default;
};
Position position() {
    Regs r = mouse_call(0x03);
    return {r.x.cx, r.x.dx};
}
void PrintTo(const Position& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

constexpr uint16_t blank = 0x0720;          // blank, light grey on black
constexpr uint16_t blank_pointer = 0x7020;  // the same cell under the default pointer

// ---------------------------------------------------------------------------

struct ResetCase {
    MouseKind kind;
    uint16_t bx;
};

class MouseReset : public testing::TestWithParam<ResetCase> {};

TEST_P(MouseReset, AnswersPresentWithTheButtonCodeAndLeavesThePointerHiddenInTheCentre) {
    PcSettings settings;
    settings.mouse = GetParam().kind;
    pc_boot_headless(settings);
    fill_screen(blank);

    Regs r = mouse_call(0x00);
    EXPECT_EQ(r.x.ax, 0xFFFF);
    EXPECT_EQ(r.x.bx, GetParam().bx);
    EXPECT_EQ(position(), (Position{320, 96}));  // unit (320, 100), cell (41, 13)
    EXPECT_TRUE(cells_unlike(blank).empty()) << "the pointer is hidden after a reset";

    mouse_call(0x01);
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{41, 13, blank_pointer}}));
}

INSTANTIATE_TEST_SUITE_P(EveryMouse, MouseReset,
                         testing::Values(ResetCase{MouseKind::two, 0xFFFF},
                                         ResetCase{MouseKind::three, 0x0003},
                                         ResetCase{MouseKind::other, 0x0000}));

TEST(MouseDriver, ResetTakesTheScreenSizeFromTheBiosDataArea) {
    PcSettings settings;
    settings.cols = 80;
    settings.rows = 24;
    pc_boot_headless(settings);
    mouse_call(0x00);
    EXPECT_EQ(position(), (Position{320, 96}));
    mouse_call(0x04, 0, 0x7FFF, 0x7FFF);
    EXPECT_EQ(position(), (Position{632, 184})) << "last cell of an 80 x 24 screen";
    mouse_call(0x04, 0, 0x8000, 0xFFFF);  // negative units
    EXPECT_EQ(position(), (Position{0, 0}));
}

TEST(MouseDriver, ResetUndoesRangesMasksAndTheRoutine) {
    pc_boot_headless();
    fill_screen(blank);
    mouse_call(0x00);
    mouse_call(0x07, 0, 80, 160);
    mouse_call(0x08, 0, 40, 80);
    mouse_call(0x0A, 0, 0x0000, 0x0F18);
    mouse_call(0x01);

    mouse_call(0x00);
    EXPECT_TRUE(cells_unlike(blank).empty()) << "the reset takes the pointer off";
    mouse_call(0x04, 0, 0, 0);
    EXPECT_EQ(position(), (Position{0, 0}));
    EXPECT_TRUE(cells_unlike(blank).empty()) << "and leaves it hidden";
    mouse_call(0x01);
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{1, 1, blank_pointer}})) << "default masks again";
}

TEST(MouseDriver, WithoutADriverTheInterruptLeavesEveryRegisterAlone) {
    PcSettings settings;
    settings.mouse = MouseKind::none;
    pc_boot_headless(settings);
    fill_screen(blank);
    for (uint16_t function : {0x00, 0x01, 0x03, 0x04, 0x0A, 0x0C, 0x24, 0x99}) {
        Regs in{};
        in.x = WordRegs{function, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x0001, 0x0000};
        Regs out = in;
        SegRegs seg{0x1234, 0, 0, 0x5678};
        pc_int86x(0x33, &in, &out, &seg);
        EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0) << "function " << function;
        EXPECT_EQ(seg.es, 0x1234);
        EXPECT_EQ(seg.ds, 0x5678);
    }
    EXPECT_TRUE(cells_unlike(blank).empty()) << "no pointer without a driver";
}

TEST(MouseDriver, FunctionsItDoesNotKnowLeaveTheRegistersAlone) {
    pc_boot_headless();
    mouse_call(0x00);
    Regs in{};
    in.x = WordRegs{0x0055, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x0001, 0x0000};
    Regs out = in;
    pc_int86(0x33, &in, &out);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
}

TEST(MouseDriver, ThePointerShowsOnlyWhenEveryHideHasHadItsShow) {
    pc_boot_headless();
    fill_screen(blank);
    mouse_call(0x00);
    mouse_call(0x04, 0, 0, 0);
    auto shown = [] { return cell(1, 1) == blank_pointer; };

    struct Step {
        uint16_t function;
        bool shown;
    };
    // After the reset one show makes the pointer visible; a show while it is
    // visible does not bank a further one, so a single hide hides it again.
    const Step steps[] = {{0x01, true},  {0x02, false}, {0x02, false}, {0x01, false}, {0x01, true},
                          {0x01, true},  {0x01, true},  {0x02, false}, {0x01, true}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        mouse_call(steps[i].function);
        EXPECT_EQ(shown(), steps[i].shown) << "after step " << i;
        if (!steps[i].shown) {
            EXPECT_EQ(cell(1, 1), blank) << "cell restored after step " << i;
        }
    }
    EXPECT_EQ(cells_unlike(blank).size(), 1u) << "only ever one pointer cell";
}

struct MaskCase {
    const char* name;
    uint16_t under;
    uint16_t screen_mask, cursor_mask;
    uint16_t drawn;
};

class PointerMasks : public testing::TestWithParam<MaskCase> {};

TEST_P(PointerMasks, DrawTheCellThroughTheMasksAndGiveItBackUnchanged) {
    const MaskCase& c = GetParam();
    pc_boot_headless();
    fill_screen(blank);
    put_cell(10, 5, c.under);
    mouse_call(0x00);
    if (c.screen_mask != 0x77FF || c.cursor_mask != 0x7700) mouse_call(0x0A, 0, c.screen_mask, c.cursor_mask);
    mouse_call(0x04, 0, 9 * 8, 4 * 8);
    mouse_call(0x01);
    EXPECT_EQ(cell(10, 5), c.drawn);
    EXPECT_EQ(pointer_cell_word(c.under, c.screen_mask, c.cursor_mask), c.drawn);
    mouse_call(0x02);
    EXPECT_EQ(cell(10, 5), c.under);
    EXPECT_EQ(cells_unlike(blank).size(), c.under == blank ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, PointerMasks,
    testing::Values(MaskCase{"default_inverts_grey_on_black", 0x0741, 0x77FF, 0x7700, 0x7041},
                    MaskCase{"default_drops_blink_and_bright", 0x9E41, 0x77FF, 0x7700, 0x6141},
                    MaskCase{"arrow_character_in_white_on_red", 0x1E41, 0x0000, 0x4F18, 0x4F18},
                    MaskCase{"keep_colours_replace_character", 0x1E41, 0xFF00, 0x0018, 0x1E18},
                    MaskCase{"masks_that_change_nothing", 0x1E41, 0xFFFF, 0x0000, 0x1E41}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST(MouseDriver, NewMasksRedrawAVisiblePointerAtOnce) {
    pc_boot_headless();
    fill_screen(blank);
    mouse_call(0x00);
    mouse_call(0x04, 0, 0, 0);
    mouse_call(0x01);
    mouse_call(0x0A, 0, 0x0000, 0x4F18);
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{1, 1, 0x4F18}}));
    mouse_call(0x0A, 0, 0x77FF, 0x7700);
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{1, 1, blank_pointer}}));
}

TEST(MouseDriver, HardwareCursorPointerIsShownAsAnInvertedBlock) {
    pc_boot_headless();
    fill_screen(blank);
    mouse_call(0x00);
    mouse_call(0x0A, 0, 0x0000, 0x4F18);  // software masks that the hardware pointer ignores
    mouse_call(0x0A, 1, 6, 7);
    mouse_call(0x04, 0, 16, 8);
    mouse_call(0x01);
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{3, 2, blank_pointer}}));
    mouse_call(0x02);
    EXPECT_TRUE(cells_unlike(blank).empty());
}

TEST(MouseDriver, APointerOnTheMonochromeAdapterIsDrawnAtB000) {
    PcSettings settings;
    settings.display = DisplayKind::mono;
    pc_boot_headless(settings);
    ASSERT_EQ(pc_peekb(bda::segment, bda::video_mode), 7);
    pc_pokew(0xB000, 0, 0x0741);
    pc_pokew(0xB800, 0, 0x0741);
    mouse_call(0x00);
    mouse_call(0x04, 0, 0, 0);
    mouse_call(0x01);
    EXPECT_EQ(pc_peekw(0xB000, 0), 0x7041);
    EXPECT_EQ(pc_peekw(0xB800, 0), 0x0741);
    mouse_call(0x02);
    EXPECT_EQ(pc_peekw(0xB000, 0), 0x0741);
}

TEST(MouseDriver, AWriteUnderTheShownPointerSurvivesTheNextMove) {
    pc_boot_headless();
    fill_screen(blank);
    mouse_call(0x00);
    mouse_call(0x04, 0, 0, 0);
    mouse_call(0x01);
    ASSERT_EQ(cell(1, 1), blank_pointer);

    put_cell(1, 1, 0x1E58);  // the program writes 'X' yellow on blue without hiding the pointer
    mouse_call(0x04, 0, 8, 0);
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{1, 1, 0x1E58}, {2, 1, blank_pointer}}));

    put_cell(2, 1, 0x1E59);  // and again; now the pointer is hidden instead of moved
    mouse_call(0x02);
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{1, 1, 0x1E58}, {2, 1, 0x1E59}}));

    mouse_call(0x01);  // shown again over the program's cell, then moved on
    EXPECT_EQ(cell(2, 1), 0x6159) << "drawn over the program's cell";
    mouse_call(0x04, 0, 16, 0);
    EXPECT_EQ(cells_unlike(blank),
              (std::vector<Cell>{{1, 1, 0x1E58}, {2, 1, 0x1E59}, {3, 1, blank_pointer}}));
}

TEST(MouseDriver, PositionsReadBackAsTheFirstUnitOfTheirCell) {
    pc_boot_headless();
    mouse_call(0x00);
    struct Case {
        uint16_t x, y;
        Position read;
    };
    const Case cases[] = {{0, 0, {0, 0}},     {7, 7, {0, 0}},         {8, 8, {8, 8}},
                          {15, 9, {8, 8}},    {639, 199, {632, 192}}, {320, 100, {320, 96}},
                          {700, 300, {632, 192}}};  // the last one clamped to the screen first
    for (const Case& c : cases) {
        mouse_call(0x04, 0, c.x, c.y);
        EXPECT_EQ(position(), c.read) << "set to " << c.x << "," << c.y;
    }
}

TEST(MouseDriver, RangesConfineThePointerAtOnceAndAcceptReversedBounds) {
    pc_boot_headless();
    fill_screen(blank);
    mouse_call(0x00);
    mouse_call(0x01);
    mouse_call(0x04, 0, 0, 0);

    mouse_call(0x07, 0, 159, 80);  // reversed: columns 11-20
    mouse_call(0x08, 0, 40, 79);   // rows 6-10
    EXPECT_EQ(position(), (Position{80, 40})) << "the pointer is pulled into the ranges at once";
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{11, 6, blank_pointer}}));

    mouse_call(0x04, 0, 639, 199);
    EXPECT_EQ(position(), (Position{152, 72}));
    mouse_call(0x04, 0, 0, 0);
    EXPECT_EQ(position(), (Position{80, 40}));
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{11, 6, blank_pointer}}));

    // Ranges that reach beyond the screen: the pointer can go there, but
    // nothing is drawn outside video memory's screen.
    mouse_call(0x07, 0, 0, 2000);
    mouse_call(0x08, 0, 0, 2000);
    mouse_call(0x04, 0, 800, 8);  // column 101: the stride would put it on row 3
    EXPECT_EQ(position(), (Position{800, 8}));
    EXPECT_TRUE(cells_unlike(blank).empty());
    const uint16_t below_screen = uint16_t((125 * 80 + 1) * 2);  // cell (2, 126)
    const uint16_t word_there = pc_peekw(0xB800, below_screen);
    mouse_call(0x04, 0, 8, 1000);
    EXPECT_EQ(position(), (Position{8, 1000}));
    EXPECT_EQ(pc_peekw(0xB800, below_screen), word_there) << "nothing drawn below the screen either";
    mouse_call(0x04, 0, 8, 8);
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{2, 2, blank_pointer}}));
}

// Bounds below unit 0, such as a 16-bit value that wrapped, are taken as
// 0: the position never reads back as a huge unsigned unit.
TEST(MouseDriver, RangesBelowZeroStartAtTheFirstUnit) {
    struct Case {
        const char* name;
        uint16_t cx, dx;
        Position low, high;  // read back after moving to (0, 0) and to the far corner
    };
    const Case cases[] = {
        {"-808 to a wrapped 39999", 0xFCD8, 0x9C3F, {0, 0}, {0, 0}},
        {"-8 to 639", 0xFFF8, 639, {0, 0}, {632, 632}},
        {"reversed: 639 to -8", 639, 0xFFF8, {0, 0}, {632, 632}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc_boot_headless();
        mouse_call(0x00);
        mouse_call(0x07, 0, c.cx, c.dx);
        mouse_call(0x08, 0, c.cx, c.dx);
        mouse_call(0x04, 0, 0x8000, 0x8000);
        EXPECT_EQ(position(), c.low);
        mouse_call(0x04, 0, 0x7FFF, 0x7FFF);
        EXPECT_EQ(position(), c.high);
    }
}

TEST(MouseDriver, VersionReplyComesFromTheSettings) {
    PcSettings settings;
    settings.mouse_version_major = 6;
    settings.mouse_version_minor = 26;
    settings.mouse_type = 2;
    settings.mouse_irq = 4;
    pc_boot_headless(settings);
    Regs r = mouse_call(0x24, 0xFFFF, 0xFFFF, 0x1234);
    EXPECT_EQ(r.h.bh, 6);
    EXPECT_EQ(r.h.bl, 26);
    EXPECT_EQ(r.h.ch, 2);
    EXPECT_EQ(r.h.cl, 4);
    EXPECT_EQ(r.x.dx, 0x1234);
}

// ---------------------------------------------------------------------------
// Event routines. They run inside the driver's call, at the machine's
// interrupt points: here the test program's own key waits.

uint16_t read_key() {
    Regs r{};
    pc_int86(0x16, &r, &r);
    return r.x.ax;
}

constexpr uint16_t key_esc = 0x011B;
constexpr uint16_t key_space = 0x3920;

struct RoutineCall {
    Regs entry;  // registers as the routine found them
    uint8_t left_button_down;
    int depth;   // routines running, this one included
};
std::vector<RoutineCall> routine_calls;
int routine_depth = 0;
bool routine_waits_for_key = false;
std::vector<uint16_t> keys_read_by_routine;

void event_routine() {
    ++routine_depth;
    routine_calls.push_back({regs, uint8_t(mouse_call(0x03).x.bx & 1), routine_depth});
    // Routines use the program's register block for their own calls.
    regs.x.ax = 0xDEAD;
    regs.x.si = 0xBEEF;
    if (routine_waits_for_key) keys_read_by_routine.push_back(read_key());
    --routine_depth;
}

TEST(MouseEvents, TheRoutineRunsOnlyForEventsInItsMask) {
    struct Case {
        const char* name;
        uint16_t mask;
        std::vector<uint16_t> events;  // condition word of each call, in order
    };
    const Case cases[] = {
        {"left press", 0x02, {0x02, 0x02}},
        {"left release", 0x04, {0x04, 0x04}},
        {"right press and release", 0x18, {0x08, 0x10}},
        {"middle press and release", 0x60, {0x20, 0x40}},
        {"moves", 0x01, {0x01, 0x01, 0x01, 0x01}},
        {"moved with the press", 0x03, {0x01, 0x02, 0x01, 0x01, 0x01, 0x02}},
        {"bit 7 only", 0x80, {}},
        {"empty mask", 0x00, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routine_calls.clear();
        HeadlessHost& host = pc_boot_headless();
        mouse_call(0x00);
        install_routine(c.mask, event_routine);
        host.click(10, 5, 0);      // move, left down, left up
        host.click(10, 5, 1);      // right down, right up, no move
        host.move(20, 7);          // move only
        host.click(30, 9, 2);      // move, middle down, middle up
        host.click(40, 11, 0);     // move, left down, left up
        host.key(0x01, 0x1B);
        ASSERT_EQ(read_key(), key_esc);
        std::vector<uint16_t> events;
        for (const RoutineCall& call : routine_calls) events.push_back(call.entry.x.ax);
        EXPECT_EQ(events, c.events);
    }
}

TEST(MouseEvents, TheRoutineFindsButtonsAndPositionInItsRegisters) {
    routine_calls.clear();
    HeadlessHost& host = pc_boot_headless();
    mouse_call(0x00);
    install_routine(0x02, event_routine);
    host.click(12, 7, 0);
    host.key(0x01, 0x1B);
    ASSERT_EQ(read_key(), key_esc);
    ASSERT_EQ(routine_calls.size(), 1u);
    const Regs& entry = routine_calls[0].entry;
    EXPECT_EQ(entry.x.ax, 0x02);
    EXPECT_EQ(entry.x.bx, 0x01);
    EXPECT_EQ(entry.x.cx, 11 * 8);
    EXPECT_EQ(entry.x.dx, 6 * 8);
    EXPECT_EQ(routine_calls[0].left_button_down, 1) << "function 03h inside the routine";
}

TEST(MouseEvents, TheInterruptedProgramFindsItsRegisterBlockAsItLeftIt) {
    routine_calls.clear();
    HeadlessHost& host = pc_boot_headless();
    mouse_call(0x00);
    install_routine(0x02, event_routine);
    host.click(12, 7, 0);
    host.key(0x01, 0x1B);

    // A service call prepared in regs but not yet issued.
    regs.x = WordRegs{0x0200, 0x0007, 0x1122, 0x0510, 0x3344, 0x5566, 0x0001, 0x0000};
    const Regs prepared = regs;
    Regs wait{};
    pc_int86(0x16, &wait, &wait);  // the routine runs inside this wait
    ASSERT_EQ(wait.x.ax, key_esc);
    ASSERT_EQ(routine_calls.size(), 1u);
    EXPECT_EQ(std::memcmp(&regs, &prepared, sizeof regs), 0);
}

TEST(MouseEvents, ClicksWhileTheRoutineRunsDoNotEnterItAgain) {
    routine_calls.clear();
    keys_read_by_routine.clear();
    routine_waits_for_key = true;
    HeadlessHost& host = pc_boot_headless();
    fill_screen(blank);
    mouse_call(0x00);
    mouse_call(0x01);
    install_routine(0x02, event_routine);
    host.click(5, 5, 0);   // starts the routine, which waits for a key ...
    host.click(6, 6, 0);   // ... while these clicks arrive
    host.click(7, 7, 0);
    host.key(0x39, ' ');   // the routine's key
    host.click(8, 8, 0);   // after the routine: a new call
    host.key(0x39, ' ');   // that call's key
    host.key(0x01, 0x1B);  // the program's key
    EXPECT_EQ(read_key(), key_esc);
    routine_waits_for_key = false;

    ASSERT_EQ(routine_calls.size(), 2u);
    EXPECT_EQ(routine_calls[0].depth, 1);
    EXPECT_EQ(routine_calls[1].depth, 1);
    EXPECT_EQ(routine_calls[1].entry.x.cx, 7 * 8) << "the second call is the click at (8, 8)";
    EXPECT_EQ(keys_read_by_routine, (std::vector<uint16_t>{key_space, key_space}));
    EXPECT_EQ(position(), (Position{7 * 8, 7 * 8})) << "moves during the routine still count";
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{8, 8, blank_pointer}}));
}

TEST(MouseEvents, ANullRoutineIsNeverCalled) {
    routine_calls.clear();
    HeadlessHost& host = pc_boot_headless();
    mouse_call(0x00);
    install_routine(0x02, event_routine);
    install_routine(0x02, nullptr);  // 0000:0000
    host.click(5, 5, 0);
    host.key(0x01, 0x1B);
    EXPECT_EQ(read_key(), key_esc);
    EXPECT_TRUE(routine_calls.empty());
}

TEST(MouseEvents, AResetRemovesTheRoutine) {
    routine_calls.clear();
    HeadlessHost& host = pc_boot_headless();
    mouse_call(0x00);
    install_routine(0x02, event_routine);
    mouse_call(0x00);
    host.click(5, 5, 0);
    host.key(0x01, 0x1B);
    EXPECT_EQ(read_key(), key_esc);
    EXPECT_TRUE(routine_calls.empty());
}

TEST(MouseEvents, ScriptedMovesMoveTheDrawnPointerWithinTheRanges) {
    HeadlessHost& host = pc_boot_headless();
    fill_screen(blank);
    mouse_call(0x00);
    mouse_call(0x01);
    mouse_call(0x07, 0, 8, 8 * 20 - 1);  // columns 2-20
    mouse_call(0x08, 0, 0, 8 * 10 - 1);  // rows 1-10
    host.move(50, 5);
    host.key(0x39, ' ');
    host.move(1, 25);
    host.key(0x01, 0x1B);
    EXPECT_EQ(read_key(), key_space);
    EXPECT_EQ(position(), (Position{19 * 8, 4 * 8}));
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{20, 5, blank_pointer}}));
    EXPECT_EQ(read_key(), key_esc);
    EXPECT_EQ(position(), (Position{8, 9 * 8}));
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{2, 10, blank_pointer}}));
}

// A driver of its own on the booted machine, driven directly as the machine
// drives its driver, for what only the machine's end of a program does.
TEST(MouseEvents, AfterShutdownNoRoutineRunsAndThePointerIsOff) {
    routine_calls.clear();
    pc_boot_headless();
    fill_screen(blank);
    PcSettings settings;
    MouseDriver driver(settings);
    Regs r{};
    SegRegs s{};
    r.x.ax = 0x00;
    driver.service(r, s);
    r.x.ax = 0x01;
    driver.service(r, s);
    FarPtr at = pc_code_address(event_routine);
    r.x.ax = 0x0C;
    r.x.cx = 0x02;
    r.x.dx = at.off;
    s.es = at.seg;
    driver.service(r, s);

    EXPECT_TRUE(driver.host_update(3, 3, 1));
    EXPECT_FALSE(driver.host_update(3, 3, 0));
    ASSERT_EQ(routine_calls.size(), 1u);
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{4, 4, blank_pointer}}));

    driver.shutdown();
    // The pointer stays where the program left it; reports no longer move it
    // and start no routine.
    EXPECT_FALSE(driver.host_update(5, 5, 1));
    EXPECT_FALSE(driver.host_update(6, 6, 0));
    EXPECT_EQ(routine_calls.size(), 1u);
    EXPECT_EQ(cells_unlike(blank), (std::vector<Cell>{{4, 4, blank_pointer}}));
}

TEST(MouseEvents, HostUpdateTellsWhetherARoutineRan) {
    routine_calls.clear();
    pc_boot_headless();
    MouseDriver driver(PcSettings{});
    Regs r{};
    SegRegs s{};
    r.x.ax = 0x0C;
    r.x.cx = 0x02;  // left press, but no routine (0000:0000)
    driver.service(r, s);
    EXPECT_FALSE(driver.host_update(3, 3, 1));
    EXPECT_TRUE(routine_calls.empty());
}

TEST(MouseEvents, ADriverLoadedForNoMouseAnswersNothing) {
    routine_calls.clear();
    PcSettings settings;
    settings.mouse = MouseKind::none;
    pc_boot_headless(settings);
    fill_screen(blank);
    MouseDriver driver(settings);
    FarPtr at = pc_code_address(event_routine);
    for (uint16_t function : {0x00, 0x0C, 0x01, 0x03, 0x24}) {
        Regs in{};
        in.x = WordRegs{function, 0x1111, 0x0002, at.off, 0x4444, 0x5555, 0x0001, 0x0000};
        Regs r = in;
        SegRegs s{at.seg, 0, 0, 0};
        driver.service(r, s);
        EXPECT_EQ(std::memcmp(&in, &r, sizeof in), 0) << "function " << function;
    }
    EXPECT_FALSE(driver.host_update(3, 3, 1));
    EXPECT_TRUE(routine_calls.empty());
    EXPECT_TRUE(cells_unlike(blank).empty());
}

}  // namespace
