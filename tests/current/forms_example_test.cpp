// examples/forms end to end on the headless host: the fields, the prompt and
// the line it prints to a file on LPT1, and the printer dialog when LPT1 is
// not attached.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_process.h"
#include "forms_checks.h"

namespace {

const std::string forms_program = std::string(QUORVEX_BINARY_DIR) + "/examples/forms";

std::string read_file(const std::string& path) {
    std::string text;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(in)) != EOF;) text += static_cast<char>(c);
        std::fclose(in);
    }
    return text;
}

TEST(FormsExample, PrintsNameAndNumberToTheFileOnLpt1) {
    ASSERT_TRUE(std::filesystem::exists(forms_program)) << forms_program << " is built with the project";
    forms_checks::TempFolder folder;
    const std::string printer = (folder.path() / "lpt1.prn").string();
    const demo_process::Result run = demo_process::run(forms_program, R"(
# the digits and the dot are not taken by the name field
type J1ö.rg Müller
key Enter
type 47x11
key Enter
type geheim
key Enter
dump question
key j
dump printed
key Enter
)",
                                                       {{"QUORVEX_LPT1", "file:" + printer}, {"QUORVEX_MOUSE", "none"}});
    ASSERT_EQ(run.exit_code, 0) << run.output;

    const std::string question = run.dump("question");
    const std::string password_row = demo_process::row_of(question, 10);
    EXPECT_NE(password_row.find("******"), std::string::npos) << "the password shows as asterisks";
    EXPECT_EQ(question.find("geheim"), std::string::npos) << "and never in clear";
    EXPECT_NE(demo_process::row_of(question, 6).find("J\x94rg M\x81ller"), std::string::npos);
    EXPECT_NE(run.dump("printed").find("Die Zeile wurde gedruckt"), std::string::npos);

    const std::string line = "Name: J\x94rg M\x81ller  Nummer: 4711";
    EXPECT_EQ(read_file(printer), "\r\n" + line + std::string(1, '\0') + "\r");
}

TEST(FormsExample, UnattachedPrinterOffersTheDialog) {
    ASSERT_TRUE(std::filesystem::exists(forms_program)) << forms_program << " is built with the project";
    const demo_process::Result run = demo_process::run(forms_program, R"(
type Anna
key Enter
key Enter
key Enter
key Enter
dump message
key Enter
dump choice
key Esc
dump abandoned
key Enter
)",
                                                       {{"QUORVEX_MOUSE", "none"}});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.dump("message").find("Keine Verbindung zum Drucker"), std::string::npos);
    EXPECT_NE(run.dump("choice").find("Druckabbruch <ESC>"), std::string::npos);
    EXPECT_NE(run.dump("abandoned").find("Druck abgebrochen"), std::string::npos);
}

}  // namespace
