// mousecheck end to end: the built program on the headless host, with the
// mouse settings of each case, its screen dumped at each step.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "demo_process.h"

namespace {

const std::string title = "QUORVEX MOUSE KIT       Version 1.00";
const std::string stop_hint = " -- Hit any key to stop --";

std::string status_line(int x, int y, int left, int middle, int right) {
    return " Last Status : X:" + std::to_string(x) + " / Y:" + std::to_string(y) + "   Left:" +
           std::to_string(left) + "  Middle:" + std::to_string(middle) + "  Right:" + std::to_string(right) + "    ";
}

// The 80 x 25 screen of the program: title on row 1 in columns 23-58, the
// window (5, 4)-(72, 22) with its frame in columns 5-71, window text from
// column 6, the report from row 8, the status line on row 13 (empty before
// the first pass), the stop hint on row 19 and the contact line on row 25.
std::vector<std::string> expected_rows(const std::vector<std::string>& report, const std::string& status,
                                       const std::string& contact) {
    std::vector<std::string> rows(25, std::string(80, ' '));
    rows[0].replace(22, title.size(), title);
    rows[3].replace(4, 67, "\xDA" + std::string(65, '\xC4') + "\xBF");
    rows[3].replace(6, 7, " MOUSE ");
    for (int row = 5; row <= 21; ++row) {
        rows[row - 1][4] = '\xB3';
        rows[row - 1][70] = '\xB3';
    }
    rows[21].replace(4, 67, "\xC0" + std::string(65, '\xC4') + "\xD9");
    rows[5].replace(5, 17, " Mouse Check Demo");
    for (size_t i = 0; i < report.size(); ++i) rows[7 + i].replace(5, report[i].size(), report[i]);
    if (!status.empty()) rows[12].replace(5, status.size(), status);
    rows[18].replace(5, stop_hint.size(), stop_hint);
    rows[24].replace(0, contact.size(), contact);
    return rows;
}

// The contact line as the program shows it: one line from column 1.
std::string contact_of(const std::string& screen) {
    std::string row = demo_process::row_of(screen, 25);
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// status "*": any status line on row 13 (without a driver its values are
// whatever the register block holds).
void expect_screen(const demo_process::Result& run, const std::string& dump, const std::vector<std::string>& report,
                   const std::string& status) {
    SCOPED_TRACE(dump);
    const std::string screen = run.dump(dump);
    ASSERT_FALSE(screen.empty()) << "no dump " << dump << "; output: " << run.output;
    const bool any_status = status == "*";
    const std::vector<std::string> want = expected_rows(report, any_status ? "" : status, contact_of(screen));
    for (int row = 1; row <= 25; ++row) {
        std::string got = demo_process::row_of(screen, row);
        if (row == 13 && any_status) {
            EXPECT_EQ(got.substr(5, 17), " Last Status : X:") << "row 13";
            continue;
        }
        EXPECT_EQ(got, want[row - 1]) << "row " << row;
    }
}

struct ReportCase {
    const char* what;
    std::map<std::string, std::string> settings;
    std::vector<std::string> report;  // window rows 8 on
};

const std::vector<std::string> no_driver = {" Error loading/searching Mouse Driver ", " MOUSE DRIVER NOT FOUND ",
                                            " Mouse Version MAJOR : 0   MINOR : 0",
                                            " Mouse Interrupt : IRQ0   Mouse Type : Unknown"};

const std::vector<ReportCase> report_cases = {
    {"two buttons, PS/2",
     {{"QUORVEX_MOUSE", "two"}, {"QUORVEX_MOUSE_TYPE", "ps2"}, {"QUORVEX_MOUSE_VERSION", "8.20"},
      {"QUORVEX_MOUSE_IRQ", "12"}},
     {" Mouse Driver found - 2 Button", " Mouse Version MAJOR : 8   MINOR : 20",
      " Mouse Interrupt : IRQ12   Mouse Type : PS/2"}},
    {"three buttons, bus",
     {{"QUORVEX_MOUSE", "three"}, {"QUORVEX_MOUSE_TYPE", "bus"}, {"QUORVEX_MOUSE_VERSION", "6.26"},
      {"QUORVEX_MOUSE_IRQ", "3"}},
     {" Mouse Systems / Logitech Mouse found ", " Mouse Version MAJOR : 6   MINOR : 26",
      " Mouse Interrupt : IRQ3   Mouse Type : Bus"}},
    {"serial", {{"QUORVEX_MOUSE", "two"}, {"QUORVEX_MOUSE_TYPE", "serial"}, {"QUORVEX_MOUSE_IRQ", "4"}},
     {" Mouse Driver found - 2 Button", " Mouse Version MAJOR : 8   MINOR : 20",
      " Mouse Interrupt : IRQ4   Mouse Type : Serial"}},
    {"InPort", {{"QUORVEX_MOUSE", "three"}, {"QUORVEX_MOUSE_TYPE", "inport"}, {"QUORVEX_MOUSE_IRQ", "5"}},
     {" Mouse Systems / Logitech Mouse found ", " Mouse Version MAJOR : 8   MINOR : 20",
      " Mouse Interrupt : IRQ5   Mouse Type : InPort"}},
    {"HP", {{"QUORVEX_MOUSE", "two"}, {"QUORVEX_MOUSE_TYPE", "hp"}, {"QUORVEX_MOUSE_VERSION", "7.5"}},
     {" Mouse Driver found - 2 Button", " Mouse Version MAJOR : 7   MINOR : 5",
      " Mouse Interrupt : IRQ12   Mouse Type : HP"}},
    {"no driver", {{"QUORVEX_MOUSE", "none"}}, no_driver},
    // A reply of 0002h is a driver of class 0: no no-driver lines, no class line.
    {"button-count code 0002h",
     {{"QUORVEX_MOUSE", "counted"}, {"QUORVEX_MOUSE_TYPE", "6"}, {"QUORVEX_MOUSE_VERSION", "9.1"}},
     {" Mouse Version MAJOR : 9   MINOR : 1", " Mouse Interrupt : IRQ12   Mouse Type : Unknown"}},
    // Release 1.00 takes a reset reply of 0000h (a mouse with other than two
    // buttons) for a missing driver.
    {"button-count code 0000h", {{"QUORVEX_MOUSE", "other"}}, no_driver},
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.what; }

class MousecheckReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(MousecheckReport, ShowsTheDriversReportThenStopsOnAKey) {
    const ReportCase& c = GetParam();
    // The wait lets the tone of a missing driver end before the dump: a
    // dump is taken at the first interrupt point after its step, and the
    // tone's clock reads are interrupt points too.
    const demo_process::Result run =
        demo_process::run(QUORVEX_MOUSECHECK, "wait 2000\ndump report\nkey a\n", c.settings);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    expect_screen(run, "report", c.report, "*");
    const std::string contact = contact_of(run.dump("report"));
    EXPECT_FALSE(contact.empty());
    EXPECT_LE(contact.size(), 78u);
    // The key ended the loop; the screen stays as it was.
    EXPECT_EQ(run.dump("final"), run.dump("report"));
}

INSTANTIATE_TEST_SUITE_P(Settings, MousecheckReport, ::testing::ValuesIn(report_cases),
                         [](const ::testing::TestParamInfo<ReportCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(MousecheckStatus, FollowsThePointerAndTheButtons) {
    const demo_process::Result run = demo_process::run(QUORVEX_MOUSECHECK, R"(
move 10 5
dump at_10_5
down middle
dump middle
up middle
down right
dump right
down left
dump right_and_left
up left
up right
move 80 25
dump corner
move 10 10
down middle
dump before
move 9 10
dump shorter
key Esc
)");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::vector<std::string> report = {" Mouse Driver found - 2 Button", " Mouse Version MAJOR : 8   MINOR : 20",
                                             " Mouse Interrupt : IRQ12   Mouse Type : PS/2"};
    expect_screen(run, "at_10_5", report, status_line(10, 5, 0, 0, 0));
    expect_screen(run, "middle", report, status_line(10, 5, 0, 4, 0));
    expect_screen(run, "right", report, status_line(10, 5, 0, 0, 2));
    expect_screen(run, "right_and_left", report, status_line(10, 5, 1, 0, 2));
    expect_screen(run, "corner", report, status_line(80, 25, 0, 0, 0));
    expect_screen(run, "before", report, status_line(10, 10, 0, 4, 0));
    // One character shorter: the trailing blanks wipe the longer line's tail.
    expect_screen(run, "shorter", report, status_line(9, 10, 0, 4, 0));
}

}  // namespace
