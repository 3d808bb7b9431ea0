// quorvex-cc: the compiler driver of the DOS porting kit. It owns every
// difference between the DOS toolchain and GCC, so that a program's sources
// build as they are: the language by the file's extension (.C is C), DOS
// text (CR LF, the 1Ah end-of-file byte), include names as DOS found them
// (any case, '\' between folders), the dialect the DOS compilers accepted,
// their predefined macros and memory-model options, and the kit's include
// and library flags. The user's files are never changed: each source and
// each of the program's own headers is read into a private copy, and #line
// directives in the copies name the original files, so that every
// diagnostic names the user's file and line.
//
// Written in C++ rather than as a shell script: the options and file names
// are taken apart and handed to GCC as argument vectors (never through a
// shell), and the include search walks folders case-insensitively.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "inline_asm.h"
#include "interrupt_frames.h"

namespace fs = std::filesystem;

#ifndef QCC_INCLUDE_DIRS
#error "QCC_INCLUDE_DIRS: the kit's include folders, ':'-separated"
#endif

namespace {

const char* const program_name = "quorvex-cc";

enum class Lang { c, cxx };

struct Source {
    fs::path path;  // as the user named it
    Lang lang;
};

enum class Model { tiny, small, compact, medium, large, huge };
enum class Compiler { turboc, borlandc, msc };

struct Options {
    std::vector<Source> sources;
    std::vector<std::string> link_inputs;  // objects and libraries, in order
    std::vector<std::string> compile_flags;  // -D, -U, -O, -g, -W, -f, -std ... as given
    std::vector<std::string> link_flags;     // -l, -L, -Wl, -pthread ... as given
    std::vector<fs::path> include_dirs;      // -I, searched for the program's headers
    std::vector<std::string> dep_flags;      // -MD, -MF, -MT ... (dependency files)
    std::optional<fs::path> dep_file;        // -MF FILE: rewritten to name the originals
    std::vector<std::string> passthrough;    // a command with no input: GCC's to answer
    std::string output;
    bool compile_only = false, assemble_only = false, preprocess_only = false;
    bool m32 = false, verbose = false;
    Model model = Model::small;
    Compiler compiler = Compiler::turboc;
};

[[noreturn]] void fail(const std::string& message) {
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

// --- Where the kit lies. ---

// The folder holding this program (the build tree's or the installed bin/).
fs::path self_dir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : exe.parent_path();
}

// A configured folder: relative ones are taken from the prefix above bin/.
fs::path kit_path(const std::string& configured) {
    fs::path p(configured);
    if (p.is_absolute()) return p;
    return (self_dir().parent_path() / p).lexically_normal();
}

std::vector<fs::path> kit_include_dirs() {
    std::vector<fs::path> out;
    for (const std::string& d : split(QCC_INCLUDE_DIRS, ':')) out.push_back(kit_path(d));
    return out;
}

// --- The command line. ---

std::optional<Lang> language_of(const fs::path& p) {
    const std::string ext = p.extension().string();
    if (ext == ".c" || ext == ".C") return Lang::c;
    const std::string e = lower(ext);
    if (e == ".cpp" || e == ".cxx" || e == ".cc" || e == ".c++") return Lang::cxx;
    return std::nullopt;
}

Options parse(int argc, char** argv) {
    Options o;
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
        } else if (auto lang = language_of(a)) {
            o.sources.push_back({a, *lang});
        } else {
            o.link_inputs.push_back(a);
        }
    }
    if (o.sources.empty() && o.link_inputs.empty()) {
        // --version, -dumpmachine, -print-file-name=...: GCC's answer.
        o.passthrough.assign(argv + 1, argv + argc);
        if (o.passthrough.empty()) fail("no input files");
    }
    if ((o.compile_only || o.assemble_only) && !o.output.empty() && o.sources.size() > 1)
        fail("-o with -c or -S takes one source");
    return o;
}

// --- DOS include names. ---

// The entry of dir named name in any case (the exact case first).
std::optional<fs::path> find_entry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    if (name == "." || name == "..") return dir / name;
    if (fs::exists(dir / name, ec)) return dir / name;
    const std::string want = lower(name);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (lower(it->path().filename().string()) == want) return it->path();
    return std::nullopt;
}

// The file an include name names under dir, as DOS found it: '\' or '/'
// between folders, each part in any case.
std::optional<fs::path> find_include(const fs::path& dir, const std::string& name) {
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    if (n.size() > 1 && n[1] == ':') n = n.substr(2);  // a drive letter: the folder searched
    fs::path at = dir;
    if (!n.empty() && n[0] == '/') at = "/";
    for (const std::string& part : split(n, '/')) {
        auto next = find_entry(at, part);
        if (!next) return std::nullopt;
        at = *next;
    }
    std::error_code ec;
    if (!fs::is_regular_file(at, ec)) return std::nullopt;
    return at;
}

// --- Private copies of the program's files, read as DOS text. ---

std::string quoted(const fs::path& p) {
    std::string out = "\"";
    for (char c : p.string()) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

struct Copier {
    const Options& opts;
    fs::path tmp;
    std::vector<fs::path> system_dirs;                  // the kit's and the host's headers
    std::map<fs::path, fs::path> copies;                // original (canonical) -> copy
    std::map<std::string, std::string> copy_to_original;  // for dependency files
    std::vector<std::string> problems;                  // fatal findings, each one line
    int counter = 0;
    bool message_catalogue = false;  // the program includes <libintl.h>: its gettext is glibc's
    std::map<fs::path, bool> catalogue_of;  // which copied files include <libintl.h>, nested ones too

    // DOS text: CR LF lines to LF, nothing after the 1Ah end-of-file byte.
    static std::string dos_text(const std::string& raw) {
        std::string s = raw.substr(0, raw.find('\x1a'));
        std::string out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') && !(s[i] == '\r' && i + 1 == s.size()))
                out.push_back(s[i]);
        if (!out.empty() && out.back() != '\n') out.push_back('\n');
        return out;
    }

    // Where a system include name is, in its real case (the kit's headers
    // and the host's are lower case; DOS programs wrote <STDIO.H>, <sys\stat.h>).
    std::optional<std::string> system_name(const std::string& name) {
        std::string n = name;
        std::replace(n.begin(), n.end(), '\\', '/');
        for (const fs::path& d : system_dirs)
            if (auto hit = find_include(d, n)) return hit->lexically_relative(d).string();
        return std::nullopt;
    }

    // The copy of the program's file original (made once), named by path.
    fs::path copy(const fs::path& original) {
        std::error_code ec;
        const fs::path key = fs::weakly_canonical(original, ec);
        if (auto it = copies.find(key); it != copies.end()) {
            message_catalogue = message_catalogue || catalogue_of[key];
            return it->second;
        }
        const bool outer = message_catalogue;
        message_catalogue = false;
        const fs::path dir = tmp / std::to_string(counter++);
        fs::create_directories(dir);
        // The copy's own name is plain (an include name takes no escapes);
        // the #line directive names the original.
        const fs::path target = dir / "copy";
        copies[key] = target;
        copy_to_original[target.string()] = original.string();
        std::ifstream in(original, std::ios::binary);
        if (!in) {
            problems.push_back(original.string() + ": cannot be read: " + std::strerror(errno));
            message_catalogue = outer;
            return target;
        }
        std::stringstream raw;
        raw << in.rdbuf();
        // An interrupt function's register parameters are tied to its
        // frame; inline assembly becomes calls of the kit's 8086 (inline_asm.h).
        InlineAsmResult assembled =
            inline_asm_translate(tie_interrupt_frames(dos_text(raw.str())), original.string());
        problems.insert(problems.end(), assembled.problems.begin(), assembled.problems.end());
        const std::string text = assembled.text;
        std::string out = assembled.preamble + "#line 1 " + quoted(original) + "\n";
        static const std::regex include_re(R"(^(\s*#\s*include\s*)([<"])([^">]*)([">])(.*)$)");
        static const std::regex void_main_re(R"(\bvoid(\s+main\s*\())");
        std::istringstream lines(text);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            std::smatch m;
            if (line.find("include") != std::string::npos && std::regex_match(line, m, include_re)) {
                out += include_line(original, number, m) + "\n";
                continue;
            }
            // void main is the program's entry in both languages, as the DOS
            // compilers took it; "int " keeps the columns.
            if (line.find("main") != std::string::npos) line = std::regex_replace(line, void_main_re, "int $1");
            warn_cell_pointer(original, number, line);
            out += line + "\n";
        }
        std::ofstream(target, std::ios::binary) << out;
        catalogue_of[key] = message_catalogue;
        message_catalogue = outer || message_catalogue;
        return target;
    }

    // unsigned int far * addresses 16-bit screen cells on the PC; here int
    // is 32 bits, so such a pointer steps over two cells at a time.
    void warn_cell_pointer(const fs::path& original, int number, const std::string& line) {
        static const std::regex cell_re(R"(\b(unsigned\s+(int\s+)?|int\s+)far\s*\*)");
        if (line.find("far") == std::string::npos || !std::regex_search(line, cell_re)) return;
        std::fprintf(stderr,
                     "%s:%d: warning: an int far pointer: int is 32 bits here, not 16; a screen cell is an "
                     "unsigned short (see docs/porting.md, What cannot be the same) [quorvex-cc]\n",
                     original.string().c_str(), number);
    }

    std::string include_line(const fs::path& original, int number, const std::smatch& m) {
        const std::string name = m[3].str();
        const bool quote = m[2].str() == "\"";
        // After an include GCC goes on in the including file's own (#line)
        // numbering, so the rewritten line needs nothing after it.
        // The program's own headers: beside the including file (quoted
        // names), then in the -I folders.
        std::vector<fs::path> dirs;
        if (quote) dirs.push_back(original.parent_path().empty() ? fs::path(".") : original.parent_path());
        for (const fs::path& d : opts.include_dirs) dirs.push_back(d);
        for (const fs::path& d : dirs) {
            if (auto hit = find_include(d, name)) {
                if (is_system_file(*hit)) break;
                return m[1].str() + "\"" + copy(*hit).string() + "\"" + m[5].str();
            }
        }
        std::string normal = name;
        std::replace(normal.begin(), normal.end(), '\\', '/');
        if (lower(normal) == "libintl.h") message_catalogue = true;
        if (auto real = system_name(normal)) normal = *real;
        return m[1].str() + "<" + normal + ">" + m[5].str();
    }

    bool is_system_file(const fs::path& p) {
        std::error_code ec;
        const std::string s = fs::weakly_canonical(p, ec).string();
        for (const fs::path& d : system_dirs) {
            const std::string ds = fs::weakly_canonical(d, ec).string();
            if (!ds.empty() && s.rfind(ds + "/", 0) == 0) return true;
        }
        return false;
    }
};

// --- Running GCC. ---

struct Run {
    int status = 0;
    std::string diagnostics;  // its standard error
};

Run run(const std::vector<std::string>& args, bool verbose) {
    if (verbose) {
        std::string line;
        for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
        std::fprintf(stderr, "%s: %s\n", program_name, line.c_str());
    }
    int err[2];
    if (pipe(err) != 0) fail(std::string("pipe: ") + std::strerror(errno));
    const pid_t pid = fork();
    if (pid < 0) fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        dup2(err[1], 2);
        close(err[0]);
        close(err[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "%s: cannot run %s: %s\n", program_name, argv[0], std::strerror(errno));
        _exit(127);
    }
    close(err[1]);
    Run r;
    char buf[4096];
    ssize_t n;
    while ((n = read(err[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) r.diagnostics.append(buf, size_t(n));
    close(err[0]);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    return r;
}

// Whether the expression at line:column of file is the macro NULL: DOS
// code of the time used it as the number 0 (Turbo C's NULL was 0 in the
// small models), and a null pointer loses nothing in an int.
bool null_at(const std::string& file, const std::string& line, const std::string& column) {
    if (column.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    std::string text;
    for (long n = std::stol(line); n > 0 && std::getline(in, text); --n) {
    }
    if (!in) return false;
    size_t at = std::stoul(column) - 1;  // GCC counts bytes from 1 (tabs as one)
    if (at < text.size() && text[at] == '=') {  // an assignment: GCC points at its operator
        ++at;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }
    if (at >= text.size() || text.compare(at, 4, "NULL") != 0) return false;
    const char after = at + 4 < text.size() ? text[at + 4] : ' ';
    return !(std::isalnum(static_cast<unsigned char>(after)) || after == '_');
}

// GCC's diagnostics, with the pointer-cutting ones marked as the driver's
// errors: on x86-64 an int cannot hold a pointer, so code of the time that
// carried pointers in ints crashes there; -m32 builds it as it ran.
int report(const Run& r, bool m32) {
    // GCC quotes with ' in the C locale and with typographic quotes in UTF-8.
    static const std::string q = "(?:'|\xe2\x80\x98|\xe2\x80\x99)";
    static const std::string ptr = q + "[^'\xe2]*\\*" + q, integer = q + "(?:unsigned )?int" + q;
    static const std::regex cut_re(
        "^(([^:\n]+):(\\d+)):(?:(\\d+):)? (?:error|warning): .*(?:"
        "\\[-W(?:error=)?(?:int-conversion|pointer-to-int-cast|int-to-pointer-cast)\\]"
        "|expects argument of type " + ptr + ", but argument \\d+ has type " + integer +
        "|invalid conversion from " + ptr + " to " + integer +
        "|invalid conversion from " + integer + " to " + ptr +
        "|cast from " + ptr + " to " + integer + " loses precision)");
    std::istringstream in(r.diagnostics);
    std::string line, out;
    bool cut = false;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!m32 && std::regex_search(line, m, cut_re) && !null_at(m[2].str(), m[3].str(), m[4].str())) {
            cut = true;
            // Refused, so an error, whatever GCC called it.
            if (const size_t at = line.find(" warning: "); at != std::string::npos) line.replace(at, 10, " error: ");
            out += line + "\n";
            out += m[1].str() +
                   ": note: a pointer does not fit in an int on x86-64; build the program with -m32, where int and "
                   "pointers are 32 bits (see docs/porting.md) [quorvex-cc]\n";
        } else {
            out += line + "\n";
        }
    }
    std::fputs(out.c_str(), stderr);
    if (cut && r.status == 0) {
        std::fprintf(stderr, "%s: a pointer would be cut: not built (or build with -m32)\n", program_name);
        return 1;
    }
    return r.status;
}

std::vector<std::string> dos_macros(const Options& o, Lang lang, bool cmake_probe) {
    std::vector<std::string> d;
    if (cmake_probe) return d;  // the build tool asks what compiler this is: GCC
    d.push_back("-D__MSDOS__=1");
    static const char* const turbo_models[] = {"__TINY__", "__SMALL__", "__COMPACT__",
                                               "__MEDIUM__", "__LARGE__", "__HUGE__"};
    static const char* const msc_models[] = {"M_I86TM", "M_I86SM", "M_I86CM", "M_I86MM", "M_I86LM", "M_I86HM"};
    const int model = int(o.model);
    switch (o.compiler) {
    case Compiler::turboc:  // Turbo C++ 3.0
        d.push_back("-D__TURBOC__=0x0400");
        if (lang == Lang::cxx) d.push_back("-D__TCPLUSPLUS__=0x0300");
        break;
    case Compiler::borlandc:  // Borland C++ 3.1
        d.push_back("-D__TURBOC__=0x0410");
        d.push_back("-D__BORLANDC__=0x0410");
        if (lang == Lang::cxx) {
            d.push_back("-D__TCPLUSPLUS__=0x0310");
            d.push_back("-D__BCPLUSPLUS__=0x0310");
        }
        break;
    case Compiler::msc:  // Microsoft C 6.0
        d.push_back("-D_MSC_VER=600");
        d.push_back("-DMSDOS=1");
        d.push_back("-D_MSDOS=1");
        d.push_back("-DM_I86=1");
        d.push_back("-D_M_I86=1");
        d.push_back(std::string("-D") + msc_models[model] + "=1");
        d.push_back(std::string("-D_") + msc_models[model] + "=1");
        break;
    }
    if (o.compiler != Compiler::msc) {
        d.push_back(std::string("-D") + turbo_models[model] + "=1");
        d.push_back("-D__CDECL__=1");
    }
    return d;
}

// The dependency file names the user's files, not the private copies.
void rewrite_depfile(const fs::path& file, const Copier& copier) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    in.close();
    for (const auto& [copy, original] : copier.copy_to_original) {
        std::string escaped;
        for (char c : original) {
            if (c == ' ' || c == '#') escaped.push_back('\\');
            if (c == '$') escaped.push_back('$');
            escaped.push_back(c);
        }
        for (size_t at = 0; (at = text.find(copy, at)) != std::string::npos; at += escaped.size())
            text.replace(at, copy.size(), escaped);
    }
    std::ofstream(file, std::ios::binary) << text;
}

fs::path make_temp_dir() {
    const char* base = std::getenv("TMPDIR");
    std::string dir = base && *base ? base : "/tmp";
    if (dir.find_first_of("\"\\\n>") != std::string::npos) dir = "/tmp";  // written into #include lines
    std::string templ = dir + "/quorvex-cc.XXXXXX";
    if (!mkdtemp(templ.data())) fail("cannot make a private folder: " + std::string(std::strerror(errno)));
    return templ;
}

struct TempDir {
    fs::path path;
    ~TempDir() {
        std::error_code ec;
        if (!path.empty() && !std::getenv("QUORVEX_CC_KEEP")) fs::remove_all(path, ec);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
#ifdef QCC_ALWAYS_M32
    o.m32 = true;  // this build tree's kit is the i386 one
#endif
    const char* gcc = std::getenv("QUORVEX_CC_C");
    const char* gxx = std::getenv("QUORVEX_CC_CXX");
    const std::string c_compiler = gcc && *gcc ? gcc : "gcc";
    const std::string cxx_compiler = gxx && *gxx ? gxx : "g++";

    std::string lib_dir;
    std::string libs;
    if (o.m32) {
#ifdef QCC_I386_LIB_DIR
        lib_dir = kit_path(QCC_I386_LIB_DIR).string();
        libs = QCC_I386_LIBS;
#endif
        // One line that says what to install, rather than the linker's
        // complaint about a library it cannot find.
        if (lib_dir.empty() || !fs::exists(fs::path(lib_dir) / "libquorvex_dos.a"))
            fail("-m32: this kit has no i386 libraries: install gcc-multilib and g++-multilib, then build "
                 "and install the kit again (its first build makes them where the compilers can build for i386)");
    } else {
#ifdef QCC_LIB_DIR
        lib_dir = kit_path(QCC_LIB_DIR).string();
        libs = QCC_LIBS;
#else
        fail("this kit has only the i386 libraries: build with -m32");
#endif
    }

    if (!o.passthrough.empty()) {
        std::vector<std::string> args = {c_compiler};
        args.insert(args.end(), o.passthrough.begin(), o.passthrough.end());
        const Run r = run(args, false);
        std::fputs(r.diagnostics.c_str(), stderr);
        return r.status;
    }

    TempDir tmp{make_temp_dir()};
    Copier copier{o, tmp.path, {}, {}, {}, {}, 0, false, {}};
    const std::vector<fs::path> kit_dirs = kit_include_dirs();
    copier.system_dirs = kit_dirs;
    for (const char* d : {"/usr/local/include", "/usr/include/x86_64-linux-gnu", "/usr/include/i386-linux-gnu",
                          "/usr/include"})
        copier.system_dirs.push_back(d);

    std::vector<std::string> common;
    if (o.m32) {
        // The i386 kit's time_t and file offsets are 64 bits, as on x86-64.
        for (const char* f : {"-m32", "-D_FILE_OFFSET_BITS=64", "-D_TIME_BITS=64"}) common.push_back(f);
    }
    for (const fs::path& d : kit_dirs) common.push_back("-I" + d.string());
    common.push_back("-DQUORVEX_RELEASE=210");

    std::vector<std::string> objects;
    int status = 0;
    for (size_t i = 0; i < o.sources.size(); ++i) {
        const Source& src = o.sources[i];
        copier.message_catalogue = false;
        const fs::path copy = copier.copy(src.path);
        if (!copier.problems.empty()) {
            for (const std::string& p : copier.problems) std::fprintf(stderr, "%s: %s\n", program_name, p.c_str());
            return 1;
        }
        const std::string stem = src.path.stem().string();
        const bool cmake_probe = stem.rfind("CMake", 0) == 0 && stem.find("CompilerId") != std::string::npos;
        std::vector<std::string> args = {src.lang == Lang::c ? c_compiler : cxx_compiler};
        args.insert(args.end(), common.begin(), common.end());
        for (const std::string& m : dos_macros(o, src.lang, cmake_probe)) args.push_back(m);
        if (src.lang == Lang::c) {
            // The C of the DOS compilers: implicit int and implicit
            // declarations, K&R definitions, void main.
            for (const char* f : {"-std=gnu17", "-Wno-implicit-int", "-Wno-implicit-function-declaration",
                                  "-Wno-main", "-Wno-builtin-declaration-mismatch", "-fno-builtin-gettext"})
                args.push_back(f);
        } else {
            for (const char* f : {"-std=gnu++17", "-fpermissive", "-Wno-write-strings"}) args.push_back(f);
        }
        // gettext is conio's in every file, so that a call without <conio.h>
        // reaches it too (glibc's own, which libstdc++ calls, keeps its
        // name); a program that asks for glibc's message catalogue keeps it.
        if (!copier.message_catalogue) args.push_back("-Dgettext=quorvex_gettext");
        // The DOS compilers' keywords for pointer sizes and calling
        // conventions, in every file as there (the kit's headers define them
        // alike): every pointer is one size, the calling convention the host's.
        for (const char* k : {"far", "near", "huge", "_far", "_near", "_huge", "__far", "__near", "__huge", "cdecl",
                              "_cdecl", "__cdecl", "pascal", "_pascal", "__pascal", "_Cdecl"})
            args.push_back(std::string("-D") + k + "=");
        // linux and unix are words, not macros, on DOS.
        args.push_back("-Ulinux");
        args.push_back("-Uunix");
        // A pointer cut to an int is refused on x86-64 (report() names -m32);
        // C++ refuses it already, -fpermissive aside, which report() catches.
        for (const char* f : {"-Wint-conversion", "-Wpointer-to-int-cast", "-Wint-to-pointer-cast"})
            if (!o.m32 && src.lang == Lang::c) args.push_back(f);
        if (!o.m32) args.push_back("-Wformat");  // a pointer's %s or %p given an int
        // GCC warns of them (int-conversion, pointer-to-int-cast and
        // int-to-pointer-cast are on by default in C); report() refuses each
        // but NULL used as the number 0.
        args.insert(args.end(), o.compile_flags.begin(), o.compile_flags.end());
        for (const fs::path& d : o.include_dirs) args.push_back("-I" + d.string());
        args.insert(args.end(), o.dep_flags.begin(), o.dep_flags.end());

        std::string out;
        if (o.preprocess_only) {
            args.push_back("-E");
            out = o.output;
        } else if (o.assemble_only) {
            args.push_back("-S");
            out = o.output.empty() ? stem + ".s" : o.output;
        } else if (o.compile_only) {
            args.push_back("-c");
            out = o.output.empty() ? stem + ".o" : o.output;
        } else {
            args.push_back("-c");
            out = (tmp.path / ("obj" + std::to_string(i) + ".o")).string();
            objects.push_back(out);
        }
        if (!out.empty()) {
            args.push_back("-o");
            args.push_back(out);
        }
        args.push_back("-x");
        args.push_back(src.lang == Lang::c ? "c" : "c++");
        args.push_back(copy.string());
        copier.copy_to_original[copy.string()] = src.path.string();
        const int st = report(run(args, o.verbose), o.m32);
        if (o.dep_file) {
            rewrite_depfile(*o.dep_file, copier);
        } else if (!out.empty() && (std::find(o.dep_flags.begin(), o.dep_flags.end(), "-MD") != o.dep_flags.end() ||
                                    std::find(o.dep_flags.begin(), o.dep_flags.end(), "-MMD") != o.dep_flags.end())) {
            rewrite_depfile(fs::path(out).replace_extension(".d"), copier);  // GCC names it after the output
        }
        if (st != 0) {
            status = st;
            // A refused object must not look built to make.
            std::error_code ec;
            if (!out.empty() && !o.preprocess_only) fs::remove(out, ec);
        }
    }
    if (status != 0 || o.compile_only || o.assemble_only || o.preprocess_only) return status;

    // Linking: the kit and the library are C++, so g++ links, the kit's
    // libraries after the program's own inputs.
    std::vector<std::string> args = {cxx_compiler};
    if (o.m32) args.push_back("-m32");
    args.insert(args.end(), objects.begin(), objects.end());
    args.insert(args.end(), o.link_inputs.begin(), o.link_inputs.end());
    args.insert(args.end(), o.link_flags.begin(), o.link_flags.end());
    for (const std::string& f : split(QCC_LINK_FLAGS, ' ')) args.push_back(f);
    args.push_back("-L" + lib_dir);
    for (const std::string& l : split(libs, ' ')) args.push_back(l);
    args.push_back("-o");
    args.push_back(o.output.empty() ? "a.out" : o.output);
    return report(run(args, o.verbose), o.m32);
}
