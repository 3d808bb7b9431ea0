#include "prj_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "includes.h"

namespace qcc {
namespace {

bool dos_name_char(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '$' || c == '~' || c == '!' || c == '#' || c == '&' ||
           c == '@' || c == '\\' || c == '/' || c == ':' || c == '.';
}

bool listed_ext(const std::string& name) {
    const std::string e = lower(fs::path(name).extension().string());
    return e == ".c" || e == ".cpp" || e == ".obj" || e == ".lib";
}

}  // namespace

std::vector<std::string> binary_project_names(const std::string& bytes) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < bytes.size()) {
        if (!dos_name_char(static_cast<unsigned char>(bytes[i]))) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < bytes.size() && dos_name_char(static_cast<unsigned char>(bytes[i]))) ++i;
        std::string word = bytes.substr(start, i - start);
        // A name may follow a drive or a folder list of settings: ';' and
        // blanks end names, so each word is one name at most.
        while (!word.empty() && (word.back() == '.' || word.back() == ':')) word.pop_back();
        if (listed_ext(word) && std::find(out.begin(), out.end(), word) == out.end()) out.push_back(word);
    }
    return out;
}

Project read_project(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path.string() + ": cannot read the project file");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // Text (Turbo C 2.0) or binary (Turbo C++, Borland C++: a signature
    // naming a "Project File", NUL bytes among its settings): a text project
    // has only printable bytes, blanks and line ends before its 1Ah.
    const std::string body = bytes.substr(0, bytes.find('\x1a'));
    const bool text = bytes.find('\0') == std::string::npos &&
                      body.find("Project File") == std::string::npos && std::all_of(body.begin(), body.end(), [](char ch) {
        const unsigned char c = static_cast<unsigned char>(ch);
        return c == '\r' || c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7f);
    });
    std::vector<std::string> names;
    if (text) {
        std::string line;
        std::istringstream lines(body);
        while (std::getline(lines, line)) {
            // Dependencies in parentheses, and comments of the later forms, go.
            line = line.substr(0, line.find('('));
            std::istringstream words(line);
            std::string w;
            while (words >> w) names.push_back(w);
        }
    } else {
        names = binary_project_names(bytes);
    }
    Project p;
    // A binary project may name one file twice (MOV.C, and C:\TC\WORK\MOV.C
    // from its history): it is built once.
    std::set<fs::path> taken;
    for (const std::string& name : names) {
        std::optional<fs::path> found = find_include(dir, name);
        if (!found && !text) {
            // A binary project names its files with the folder they stood in
            // on DOS (C:\GAMES\SNAKE.C): the file beside the project.
            const size_t cut = name.find_last_of("\\/:");
            if (cut != std::string::npos) found = find_include(dir, name.substr(cut + 1));
        }
        if (!found) {
            // A binary project keeps other names too (its history of opened
            // files): only the ones present are its files.
            if (!text) continue;
            fail(path.string() + ": names " + name + ", which is not in " + dir.string());
        }
        std::error_code ec;
        const fs::path same = fs::weakly_canonical(*found, ec);
        if (!taken.insert(ec ? *found : same).second) continue;
        std::string file = found->string();
        if (file.rfind("./", 0) == 0) file = file.substr(2);
        if (auto lang = language_of(name)) {
            // Turbo C took a project's .C files as C and .CPP as C++.
            p.sources.push_back({file, *lang, {}});
        } else {
            p.link_inputs.push_back(file);
        }
    }
    if (p.sources.empty() && p.link_inputs.empty()) fail(path.string() + ": the project names no source");
    p.program = path.stem().string();
    return p;
}

}  // namespace qcc
