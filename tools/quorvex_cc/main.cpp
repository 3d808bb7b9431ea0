// quorvex-cc: the compiler driver of the DOS porting kit. It owns every
// difference between the DOS toolchain and GCC, so that a program's sources
// build as they are: the language by the file's extension (.C is C), DOS
// text (dos_text.h), include names as DOS found them (includes.h), the
// dialects the DOS compilers accepted (dialect.h), their predefined macros
// and memory-model options, project files (prj_file.h), their command
// lines when invoked as tcc, bcc or cl (personalities.h), and the kit's
// include and library flags. The user's files are never changed: each
// source and each of the program's own headers is read into a private copy
// (source_copy.h) whose #line directives name the originals, so that every
// diagnostic names the user's file and line; an output that would write
// over one of them is refused (output_guard.h).
//
// The stages: options -> copies of each translation unit -> the outputs
// checked -> GCC compiles each copy -> GCC links with the kit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gcc_run.h"
#include "options.h"
#include "output_guard.h"
#include "personalities.h"
#include "source_copy.h"
#include "temp_dir.h"

#ifndef QCC_INCLUDE_DIRS
#error "QCC_INCLUDE_DIRS: the kit's include folders, ':'-separated"
#endif

using namespace qcc;

namespace {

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
    for (const auto& [copy, original] : copier.copy_to_original()) {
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

// The file a compile of source writes (empty: standard output or the private folder).
std::string compile_output(const Options& o, const Source& src) {
    const std::string stem = fs::path(src.given.empty() ? src.path.string() : src.given).stem().string();
    const fs::path dir = o.object_dir.empty() ? fs::path() : fs::path(o.object_dir);
    if (o.preprocess_only) return o.output;
    if (o.assemble_only) return o.output.empty() ? (dir / (stem + ".s")).string() : o.output;
    if (o.compile_only) return o.output.empty() ? (dir / (stem + o.object_ext)).string() : o.output;
    if (o.keep_objects) return (dir / (stem + o.object_ext)).string();
    return std::string();
}

}  // namespace

int main(int argc, char** argv) {
    const Personality personality = personality_of(argc > 0 ? argv[0] : "quorvex-cc");
    Options o = personality == Personality::gcc ? parse_gcc_options(argc, argv) : parse_dos_options(personality, argc, argv);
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

    const fs::path tmp = make_temp_dir();
    const std::vector<fs::path> kit_dirs = kit_include_dirs();
    std::vector<fs::path> system_dirs = kit_dirs;
    for (const char* d : {"/usr/local/include", "/usr/include/x86_64-linux-gnu", "/usr/include/i386-linux-gnu",
                          "/usr/include"})
        system_dirs.push_back(d);
    Copier copier(o, tmp, system_dirs);

    // Every unit's copies first: the outputs are checked against every file
    // the program reads before anything is written.
    struct Unit {
        Source src;
        fs::path copy;
        bool catalogue;
        std::string out;
    };
    std::vector<Unit> units;
    for (const Source& src : o.sources) {
        copier.begin_unit(src.lang);
        const fs::path copy = copier.copy(src.path);
        if (!copier.problems().empty()) {
            for (const std::string& p : copier.problems()) std::fprintf(stderr, "%s: %s\n", program_name, p.c_str());
            return 1;
        }
        copier.name_copy(copy.string(), src.path.string());
        units.push_back({src, copy, copier.message_catalogue(), compile_output(o, src)});
    }
    const bool links = !(o.compile_only || o.assemble_only || o.preprocess_only);
    const std::string program = o.output.empty() ? "a.out" : o.output;
    {
        std::vector<fs::path> inputs(copier.originals().begin(), copier.originals().end());
        for (const std::string& l : o.link_inputs)
            if (l.rfind("-l", 0) != 0) inputs.push_back(l);
        inputs.insert(inputs.end(), o.projects.begin(), o.projects.end());
        std::vector<std::string> outputs;
        for (const Unit& u : units)
            if (!u.out.empty()) outputs.push_back(u.out);
        if (links) outputs.push_back(program);
        if (o.dep_file) outputs.push_back(o.dep_file->string());
        for (const std::string& out : outputs)
            if (auto hit = overwritten_input(out, inputs))
                fail("the output " + out + " is the program's file " + hit->string() + ": not overwritten");
    }

    std::vector<std::string> common;
    if (o.m32) {
        // The i386 kit's time_t and file offsets are 64 bits, as on x86-64.
        for (const char* f : {"-m32", "-D_FILE_OFFSET_BITS=64", "-D_TIME_BITS=64"}) common.push_back(f);
    }
    for (const fs::path& d : kit_dirs) common.push_back("-I" + d.string());
    common.push_back("-DQUORVEX_RELEASE=210");

    std::vector<std::string> objects;
    int status = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const Source& src = units[i].src;
        const std::string stem = src.path.stem().string();
        const bool cmake_probe = stem.rfind("CMake", 0) == 0 && stem.find("CompilerId") != std::string::npos;
        std::vector<std::string> args = {src.lang == Lang::c ? c_compiler : cxx_compiler};
        args.insert(args.end(), common.begin(), common.end());
        for (const std::string& m : dos_macros(o, src.lang, cmake_probe)) args.push_back(m);
        if (src.lang == Lang::c) {
            // The C of the DOS compilers: implicit int and implicit
            // declarations, K&R definitions, void main.
            // A global defined without a value in more than one file (a
            // header's `int score;`) is one variable, a communal one, as the
            // DOS compilers' linkers took it.
            for (const char* f : {"-std=gnu17", "-Wno-implicit-int", "-Wno-implicit-function-declaration",
                                  "-Wno-main", "-Wno-builtin-declaration-mismatch", "-fno-builtin-gettext",
                                  "-fcommon"})
                args.push_back(f);
        } else {
            // The C++ of Turbo C++ 3.0: string literals are char *, narrowing
            // in braced initialisers is allowed, what ISO C++ made errors
            // that GCC still takes are warnings.
            for (const char* f : {"-std=gnu++17", "-fpermissive", "-Wno-write-strings", "-Wno-narrowing"})
                args.push_back(f);
        }
        // Records are packed as Turbo C laid them (dialect.h): the address of
        // a field is an ordinary pointer on the host's processors.
        args.push_back("-Wno-address-of-packed-member");
        // gettext is conio's in every file, so that a call without <conio.h>
        // reaches it too (glibc's own, which libstdc++ calls, keeps its
        // name); a program that asks for glibc's message catalogue keeps it.
        if (!units[i].catalogue) args.push_back("-Dgettext=quorvex_gettext");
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
        args.insert(args.end(), o.compile_flags.begin(), o.compile_flags.end());
        for (const fs::path& d : o.include_dirs) args.push_back("-I" + d.string());
        args.insert(args.end(), o.dep_flags.begin(), o.dep_flags.end());

        std::string out = units[i].out;
        if (o.preprocess_only) args.push_back("-E");
        else if (o.assemble_only) args.push_back("-S");
        else args.push_back("-c");
        if (links && out.empty()) out = (tmp / ("obj" + std::to_string(i) + ".o")).string();
        if (links) objects.push_back(out);
        if (!out.empty()) {
            args.push_back("-o");
            args.push_back(out);
        }
        args.push_back("-x");
        args.push_back(src.lang == Lang::c ? "c" : "c++");
        args.push_back(units[i].copy.string());
        const int st = report(run(args, o.verbose), o.m32);
        if (o.dep_file) {
            rewrite_depfile(*o.dep_file, copier);
        } else if (!out.empty() && (std::find(o.dep_flags.begin(), o.dep_flags.end(), "-MD") != o.dep_flags.end() ||
                                    std::find(o.dep_flags.begin(), o.dep_flags.end(), "-MMD") != o.dep_flags.end())) {
            rewrite_depfile(fs::path(out).replace_extension(".d"), copier);  // GCC names it after the output
        }
        if (st != 0) {
            status = st;
            // A refused object must not look built to make. Only a file of
            // its own goes, as GCC's own rule is: never a device (-o
            // /dev/null), a pipe or a link.
            std::error_code ec;
            if (!out.empty() && !o.preprocess_only && fs::is_regular_file(fs::symlink_status(out, ec)))
                fs::remove(out, ec);
        }
    }
    if (status != 0 || !links) return status;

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
    args.push_back(program);
    Run r = run(args, o.verbose);
    // The linker names the private objects: each is its source's.
    for (size_t i = 0; i < units.size() && i < objects.size(); ++i)
        for (size_t at = 0; (at = r.diagnostics.find(objects[i], at)) != std::string::npos;) {
            r.diagnostics.replace(at, objects[i].size(), units[i].src.path.string());
            at += units[i].src.path.string().size();
        }
    return report(r, o.m32);
}
