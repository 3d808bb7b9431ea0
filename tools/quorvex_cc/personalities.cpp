#include "personalities.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "includes.h"

namespace qcc {

Personality personality_of(const std::string& argv0) {
    std::string name = lower(fs::path(argv0).filename().string());
    if (ends_with(name, ".exe")) name.resize(name.size() - 4);
    if (name == "tcc" || name == "tc") return Personality::tcc;
    if (name == "bcc" || name == "bc") return Personality::bcc;
    if (name == "cl") return Personality::cl;
    return Personality::gcc;
}

std::optional<fs::path> dos_folder(const std::string& dos_path) {
    std::string n = dos_path;
    for (char& c : n)
        if (c == '\\') c = '/';
    const bool drive = n.size() > 1 && n[1] == ':';
    if (drive) n = n.substr(2);
    fs::path at = !n.empty() && n[0] == '/' ? fs::path("/") : fs::path(".");
    for (const std::string& part : split(n, '/')) {
        auto next = find_entry(at, part);
        if (!next) return std::nullopt;
        at = *next;
    }
    std::error_code ec;
    if (!fs::is_directory(at, ec)) return std::nullopt;
    std::string s = at.string();
    if (s.rfind("./", 0) == 0 && s.size() > 2) s = s.substr(2);
    return fs::path(s);
}

namespace {

// The words of a response file (@FILE): blanks and line ends between them.
void response_file(const std::string& name, std::vector<std::string>& out) {
    std::ifstream in(name, std::ios::binary);
    if (!in) fail("@" + name + ": cannot read the response file");
    std::string w;
    while (in >> w) out.push_back(w);
}

std::string dos_file(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name.size() > 1 && name[1] == ':') name = name.substr(2);
    return name;
}

std::string exe_name(std::string name) {
    name = dos_file(name);
    if (ends_with(lower(name), ".exe")) name.resize(name.size() - 4);
    return name;
}

// The object Turbo C and Microsoft C wrote for a source: NAME.OBJ (the
// extension in the source's case).
std::string object_ext_for(const std::string& source) {
    const std::string ext = fs::path(source).extension().string();
    return !ext.empty() && std::islower(static_cast<unsigned char>(ext[1])) ? ".obj" : ".OBJ";
}

void ignored(Personality p, const std::string& a) {
    std::fprintf(stderr, "%s: %s: not known here, ignored\n", p == Personality::cl ? "cl" : p == Personality::bcc ? "bcc" : "tcc",
                 a.c_str());
}

void include_dirs(Options& o, const std::string& list) {
    for (const std::string& d : split(list, ';'))
        if (auto f = dos_folder(d)) o.include_dirs.push_back(*f);
}

void add_named(Options& o, const std::string& name, const std::string& ext, bool cxx_always);

void add_dos_input(Options& o, const std::string& raw, bool cxx_always) {
    const std::string given = dos_file(raw);
    std::string name = given;
    // DOS names in any case: GAME.C for game.c.
    std::error_code ec;
    if (!fs::exists(name, ec))
        if (auto found = find_include(".", name)) {
            name = found->string();
            if (name.rfind("./", 0) == 0) name = name.substr(2);
        }
    const std::string ext = lower(fs::path(name).extension().string());
    const size_t before = o.sources.size();
    add_named(o, name, ext, cxx_always);
    for (size_t i = before; i < o.sources.size(); ++i) o.sources[i].given = given;
}

void add_named(Options& o, const std::string& name, const std::string& ext, bool cxx_always) {
    if (cxx_always && ext == ".c") {
        o.sources.push_back({name, Lang::cxx, {}});
        return;
    }
    if (ext == ".lib") {
        // A DOS library: one built here (an archive) links; the DOS
        // compilers' own (C:\TC\LIB\GRAPHICS.LIB) are the kit's.
        std::error_code ec;
        if (fs::exists(name, ec)) o.link_inputs.push_back(name);
        return;
    }
    if (ext.empty() && !fs::exists(name)) {
        // Turbo C took GAME for GAME.C.
        for (const char* e : {".c", ".C", ".cpp", ".CPP"})
            if (fs::exists(name + e)) {
                add_input(o, name + e);
                return;
            }
    }
    add_input(o, name);
}

// The program's name (-e, /Fe) names the link's output alone; with -c the
// objects are named -o's or /Fo's name, or after their sources.
void finish(Options& o, Personality p, const std::string& exe, const std::string& object_out, const std::string& out_dir) {
    o.compiler = p == Personality::cl ? Compiler::msc : p == Personality::bcc ? Compiler::borlandc : Compiler::turboc;
    o.keep_objects = true;
    const std::string first = !o.sources.empty() ? (o.sources[0].given.empty() ? o.sources[0].path.string() : o.sources[0].given)
                              : !o.link_inputs.empty() ? o.link_inputs[0] : std::string();
    if (first.empty()) fail("no input files");
    o.object_ext = object_ext_for(first);
    o.object_dir = out_dir;
    if (o.compile_only) {
        o.output = object_out;
    } else {
        o.output = exe.empty() ? fs::path(first).stem().string() : exe;
    }
    if (!out_dir.empty() && !o.compile_only && fs::path(o.output).is_relative()) o.output = (fs::path(out_dir) / o.output).string();
    if (o.compile_only && !o.output.empty() && o.sources.size() > 1) fail("an object's name takes one source");
}

Options parse_turbo(Personality p, std::vector<std::string> args) {
    Options o;
    std::string exe, object_out, out_dir;
    bool cxx_always = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string a = args[i];
        if (a.empty()) continue;
        if (a[0] == '@') {
            std::vector<std::string> more;
            response_file(a.substr(1), more);
            args.insert(args.begin() + long(i) + 1, more.begin(), more.end());
            continue;
        }
        if (a[0] != '-') {
            add_dos_input(o, a, cxx_always);
            continue;
        }
        const std::string v = a.substr(2);
        const char c = a.size() > 1 ? a[1] : '\0';
        if (a == "-c") o.compile_only = true;
        else if (a == "-S") o.assemble_only = true;
        else if (a == "-a") o.word_align = true;
        else if (a == "-a-") o.word_align = false;
        else if (a == "-K") o.compile_flags.push_back("-funsigned-char");
        else if (a == "-K-") o.compile_flags.push_back("-fsigned-char");
        else if (a == "-v" || a == "-y") o.compile_flags.push_back("-g");
        else if (a == "-P") cxx_always = true;
        else if (a == "-P-") cxx_always = false;
        else if (c == 'm' && a.size() == 3 && std::string("tscmlh").find(a[2]) != std::string::npos) {
            const Model models[] = {Model::tiny, Model::small, Model::compact, Model::medium, Model::large, Model::huge};
            o.model = models[std::string("tscmlh").find(a[2])];
        } else if (c == 'I') include_dirs(o, v);
        else if (c == 'L') {
            for (const std::string& d : split(v, ';'))
                if (auto f = dos_folder(d)) o.link_flags.push_back("-L" + f->string());
        } else if (c == 'D' && !v.empty()) {
            for (const std::string& d : split(v, ';')) o.compile_flags.push_back("-D" + d);
        } else if (c == 'U' && !v.empty()) o.compile_flags.push_back("-U" + v);
        else if (c == 'e' && !v.empty()) exe = exe_name(v);
        else if (c == 'o' && !v.empty()) {
            object_out = dos_file(v);
            if (fs::path(object_out).extension().empty()) object_out += ".OBJ";
        } else if (c == 'n' && !v.empty()) {
            if (auto f = dos_folder(v)) out_dir = f->string();
            else fail(a + ": no such folder");
        } else if (c == 'w' || c == 'O' || c == 'G' || c == 'Z' || c == 'r' || c == 'N' || c == 'f' || c == 'k' ||
                   c == 'B' || c == 'M' || c == 'A' || c == 'C' || c == 'p' || c == 'V' || c == 'Y' || c == 'j' ||
                   c == 'g' || c == 'X' || c == 'Q' || c == 'u' || c == 'z' || c == 'H' || c == 'T' || c == 'E' ||
                   c == 'l' || c == 'h' || c == 'b' || c == 'x' || c == 'R' || c == 'd' || c == 'i' || c == 'W' ||
                   (c >= '0' && c <= '9')) {
            // Warnings, optimisation, code generation, the assembler, the
            // linker's own options: nothing the host's build changes.
        } else {
            ignored(p, a);
        }
    }
    finish(o, p, exe, object_out, out_dir);
    return o;
}

Options parse_cl(std::vector<std::string> args) {
    Options o;
    o.word_align = true;  // Microsoft C packed records on 2 bytes unless /Zp
    std::string exe, object_out;
    auto value = [&](size_t& i, const std::string& a, size_t prefix) -> std::string {
        if (a.size() > prefix) return a.substr(prefix);
        if (i + 1 >= args.size()) fail(a + " needs a value");
        return args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string a = args[i];
        if (a.empty()) continue;
        if (a[0] == '@') {
            std::vector<std::string> more;
            response_file(a.substr(1), more);
            args.insert(args.begin() + long(i) + 1, more.begin(), more.end());
            continue;
        }
        if (a[0] != '/' && a[0] != '-') {
            add_dos_input(o, a, false);
            continue;
        }
        const std::string b = a.substr(1);
        if (b == "link") {
            // The linker's options: its objects and libraries link, the rest is LINK's.
            for (++i; i < args.size(); ++i) {
                const std::string ext = lower(fs::path(args[i]).extension().string());
                if (args[i][0] != '/' && args[i][0] != '-' && (ext == ".obj" || ext == ".lib")) add_dos_input(o, args[i], false);
            }
            break;
        }
        if (b == "c") o.compile_only = true;
        else if (b == "E" || b == "EP") o.preprocess_only = true;
        else if (b == "J") o.compile_flags.push_back("-funsigned-char");
        else if (b == "Zi" || b == "Zd") o.compile_flags.push_back("-g");
        else if (b == "Zp" || b == "Zp1") o.word_align = false;
        else if (b == "Zp2" || b == "Zp4") o.word_align = true;
        else if (b.size() == 2 && b[0] == 'A' && std::string("TSCMLH").find(b[1]) != std::string::npos) {
            const Model models[] = {Model::tiny, Model::small, Model::compact, Model::medium, Model::large, Model::huge};
            o.model = models[std::string("TSCMLH").find(b[1])];
        } else if (b.rfind("Fe", 0) == 0) exe = exe_name(value(i, b, 2));
        else if (b.rfind("Fo", 0) == 0) object_out = dos_file(value(i, b, 2));
        else if (b.rfind("Tc", 0) == 0) o.sources.push_back({dos_file(value(i, b, 2)), Lang::c, {}});
        else if (b.rfind("Tp", 0) == 0) o.sources.push_back({dos_file(value(i, b, 2)), Lang::cxx, {}});
        else if (b[0] == 'I') include_dirs(o, value(i, b, 1));
        else if (b[0] == 'D') o.compile_flags.push_back("-D" + value(i, b, 1));
        else if (b[0] == 'U') o.compile_flags.push_back("-U" + value(i, b, 1));
        else if (b == "F") ++i;  // /F hhhh: the stack's size
        else if (b[0] == 'W' || b[0] == 'O' || b[0] == 'G' || b[0] == 'Z' || b[0] == 'F' || b == "nologo" ||
                 b[0] == 'V' || b[0] == 'H' || b[0] == 'B' || b[0] == 'S') {
            // Warnings, optimisation, code generation, listings, the map.
        } else {
            ignored(Personality::cl, a);
        }
    }
    finish(o, Personality::cl, exe, object_out, std::string());
    return o;
}

}  // namespace

Options parse_dos_options(Personality p, int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    program_name = p == Personality::cl ? "cl" : p == Personality::bcc ? "bcc" : "tcc";
    if (args.empty()) fail("no input files");
    return p == Personality::cl ? parse_cl(args) : parse_turbo(p, args);
}

}  // namespace qcc
