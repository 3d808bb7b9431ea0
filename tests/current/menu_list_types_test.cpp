// The null-ended list calls (menu_bar_setup, menu_run, menu_list) refuse a
// wrong argument at compile time: the build's own C++ compiler is run on a
// small file for each case, which must compile when the list is right and
// fail with the list message when it is not.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

// The C++ compiler the build uses, from its CMake cache.
std::string build_compiler() {
    std::ifstream cache(std::string(QUORVEX_BINARY_DIR) + "/CMakeCache.txt");
    std::string line;
    const std::string key = "CMAKE_CXX_COMPILER:";
    while (std::getline(cache, line)) {
        if (line.rfind(key, 0) == 0) return line.substr(line.find('=') + 1);
    }
    return "c++";
}

struct Outcome {
    int status;
    std::string output;
};

// Compiles `body` (statements inside a function) against menu.h, syntax only.
Outcome compile(const std::string& body) {
    char dir[] = "/tmp/quorvex_menu_types_XXXXXX";
    if (mkdtemp(dir) == nullptr) return {-1, "mkdtemp failed"};
    const std::string file = std::string(dir) + "/call.cpp";
    {
        std::ofstream out(file);
        out << "#include <cstddef>\n#include <string>\n#include \"menu.h\"\n"
            << "void call(char* buffer) {\n    (void)buffer;\n    " << body << ";\n}\n";
    }
    const std::string src = QUORVEX_SOURCE_DIR;
    const std::string command = "'" + build_compiler() + "' -std=c++20 -fsyntax-only -I'" + src + "/lib' -I'" + src + "/platform' -I'" +
                                src + "/lib/menu' '" + file + "' 2>&1";
    Outcome outcome{0, ""};
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 512> chunk;
        size_t n;
        while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) outcome.output.append(chunk.data(), n);
        outcome.status = pclose(pipe);
    } else {
        outcome.status = -1;
    }
    std::remove(file.c_str());
    rmdir(dir);
    return outcome;
}

const char* const list_message = "the list takes strings and must end with NULL";

TEST(MenuListTypes, RightListsCompile) {
    const Outcome o = compile(
        "menu_bar_setup(0, 7, \"Datei\", \"Hilfe\", NULL);"
        "menu_bar_setup(0, 7, \"Datei\", nullptr);"
        "menu_run(\"Neu\", MENU_NEXT, \"Info\", NULL);"
        "menu_run(\"Neu\", buffer, 0);"
        "menu_list(0, 7, 4, 10, \"Rot\", \"Blau\", NULL)");
    EXPECT_EQ(o.status, 0) << o.output;
}

struct WrongCall {
    const char* name;
    const char* call;
};

// Test names and failure messages show the case by its name.
inline void PrintTo(const WrongCall& c, std::ostream* os) { *os << c.name; }

class MenuListWrongTypes : public ::testing::TestWithParam<WrongCall> {};

TEST_P(MenuListWrongTypes, DoNotCompile) {
    const Outcome o = compile(GetParam().call);
    EXPECT_NE(o.status, 0) << "compiled: " << GetParam().call;
    EXPECT_NE(o.output.find(list_message), std::string::npos) << o.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuListWrongTypes,
    ::testing::Values(WrongCall{"NumberAmongTheItems", "menu_run(\"Neu\", 5, NULL)"},
                      WrongCall{"NoNullAtTheEnd", "menu_run(\"Neu\", \"Info\")"},
                      WrongCall{"OnlyOneItemNoNull", "menu_run(\"Neu\")"},
                      WrongCall{"NullInTheMiddle", "menu_run(\"Neu\", nullptr, \"Info\", NULL)"},
                      WrongCall{"StdString", "menu_bar_setup(0, 7, \"Datei\", std::string(\"Hilfe\"), NULL)"},
                      WrongCall{"CharacterItem", "menu_list(0, 7, 4, 10, \"Rot\", 'x', NULL)"},
                      WrongCall{"FloatingPoint", "menu_run(\"Neu\", 2.5, NULL)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
