#include "options.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "prj_file.h"

namespace qcc {

const char* program_name = "quorvex-cc";

void fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program_name, message.c_str());
    std::exit(1);
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        if (!part.empty()) out.push_back(part);
    return out;
}

std::optional<Lang> language_of(const fs::path& p) {
    const std::string ext = p.extension().string();
    if (ext == ".c" || ext == ".C") return Lang::c;
    const std::string e = lower(ext);
    if (e == ".cpp" || e == ".cxx" || e == ".cc" || e == ".c++") return Lang::cxx;
    return std::nullopt;
}

void add_input(Options& o, const std::string& name) {
    if (auto lang = language_of(name)) {
        o.sources.push_back({name, *lang, {}});
    } else if (lower(fs::path(name).extension().string()) == ".prj") {
        const Project p = read_project(name);
        o.projects.push_back(name);
        for (const Source& s : p.sources) o.sources.push_back(s);
        for (const std::string& l : p.link_inputs) o.link_inputs.push_back(l);
        if (o.output.empty()) o.output = p.program;
    } else {
        o.link_inputs.push_back(name);
    }
}

Options parse_gcc_options(int argc, char** argv) {
    Options o;
    std::vector<std::string> inputs;
    auto value = [&](int& i, const std::string& flag) -> std::string {
        if (i + 1 >= argc) fail("option " + flag + " needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o") {
            o.output = value(i, a);
        } else if (a.rfind("-o", 0) == 0 && a.size() > 2) {
            o.output = a.substr(2);
        } else if (a == "-c") {
            o.compile_only = true;
        } else if (a == "-S") {
            o.assemble_only = true;
        } else if (a == "-E") {
            o.preprocess_only = true;
        } else if (a == "-m32") {
            o.m32 = true;
        } else if (a == "-m64") {
            o.m32 = false;
        } else if (a == "-mt" || a == "-ms" || a == "-mc" || a == "-mm" || a == "-ml" || a == "-mh") {
            static const std::map<char, Model> models = {{'t', Model::tiny},    {'s', Model::small},
                                                         {'c', Model::compact}, {'m', Model::medium},
                                                         {'l', Model::large},   {'h', Model::huge}};
            o.model = models.at(a[2]);
        } else if (a == "-a") {
            o.word_align = true;  // Turbo C's word alignment of records
        } else if (a == "-a-") {
            o.word_align = false;
        } else if (a.rfind("--records=", 0) == 0) {
            const std::string r = a.substr(10);
            if (r == "dos") o.dos_records = true;
            else if (r == "host") o.dos_records = false;
            else fail("--records=" + r + ": dos (Turbo C's layout, the default) or host");
        } else if (a.rfind("--compiler=", 0) == 0) {
            const std::string c = a.substr(11);
            if (c == "turboc" || c == "tc") o.compiler = Compiler::turboc;
            else if (c == "borlandc" || c == "bc") o.compiler = Compiler::borlandc;
            else if (c == "msc") o.compiler = Compiler::msc;
            else fail("--compiler=" + c + ": one of turboc, borlandc, msc");
        } else if (a.size() > 2 && a.rfind("-e", 0) == 0) {
            // Turbo C's -eNAME: the program's name (NAME.EXE there).
            std::string name = a.substr(2);
            if (ends_with(lower(name), ".exe")) name.resize(name.size() - 4);
            o.output = name;
        } else if (a == "-I") {
            o.include_dirs.push_back(value(i, a));
        } else if (a.rfind("-I", 0) == 0) {
            o.include_dirs.push_back(a.substr(2));
        } else if (a == "-D" || a == "-U") {
            o.compile_flags.push_back(a + value(i, a));
        } else if (a == "-MF" || a == "-MT" || a == "-MQ") {
            const std::string v = value(i, a);
            if (a == "-MF") o.dep_file = v;
            o.dep_flags.push_back(a);
            o.dep_flags.push_back(v);
        } else if (a == "-MD" || a == "-MMD" || a == "-MP") {
            o.dep_flags.push_back(a);
        } else if (a == "-x" || a == "-include" || a == "-isystem" || a == "-iquote" || a == "-idirafter") {
            const std::string v = value(i, a);
            if (a == "-x") {
                if (v != "none" && v != "c" && v != "c++") fail("-x " + v + ": only c and c++ sources are taken");
                continue;  // the language is the extension's
            }
            o.compile_flags.push_back(a);
            o.compile_flags.push_back(v);
        } else if (a == "-L" || a == "-l" || a == "-Xlinker") {
            o.link_flags.push_back(a);
            o.link_flags.push_back(value(i, a));
        } else if (a.rfind("-l", 0) == 0 || a.rfind("-L", 0) == 0 || a.rfind("-Wl,", 0) == 0 || a == "-pthread" ||
                   a == "-static" || a == "-rdynamic" || a == "-shared" || a == "-pie" || a == "-no-pie" ||
                   a == "-nostdlib" || a.rfind("-fuse-ld=", 0) == 0) {
            if (a.rfind("-l", 0) == 0) o.link_inputs.push_back(a);  // libraries keep their place
            else o.link_flags.push_back(a);
            if (a == "-pthread") o.compile_flags.push_back(a);
        } else if (a == "-v") {
            o.verbose = true;
            o.compile_flags.push_back(a);
            o.link_flags.push_back(a);
        } else if (a.rfind("-fsanitize", 0) == 0 || a.rfind("-fno-sanitize", 0) == 0 || a == "-fPIC" ||
                   a == "-fPIE" || a == "-fpic" || a == "-fpie" || a.rfind("-flto", 0) == 0 || a == "--coverage") {
            o.compile_flags.push_back(a);  // both compiling and linking need them
            o.link_flags.push_back(a);
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            o.compile_flags.push_back(a);  // -O, -g, -W..., -f..., -std=..., -march ...
        } else {
            inputs.push_back(a);
        }
    }
    // After the options, so that -o before or after a .PRJ wins over its name.
    const std::string given_output = o.output;
    for (const std::string& in : inputs) add_input(o, in);
    if (!given_output.empty()) o.output = given_output;
    if (o.sources.empty() && o.link_inputs.empty()) {
        // --version, -dumpmachine, -print-file-name=...: GCC's answer.
        o.passthrough.assign(argv + 1, argv + argc);
        if (o.passthrough.empty()) fail("no input files");
    }
    if ((o.compile_only || o.assemble_only) && !o.output.empty() && o.sources.size() > 1)
        fail("-o with -c or -S takes one source");
    return o;
}

}  // namespace qcc
