// What the driver was asked to do: the sources, the outputs and the flags,
// taken from GCC's option syntax (quorvex-cc) or from a DOS compiler's
// (tcc, bcc, cl: personalities.h), and the small helpers every stage uses.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qcc {

namespace fs = std::filesystem;

extern const char* program_name;  // the name diagnostics start with

enum class Lang { c, cxx };

struct Source {
    fs::path path;  // as the user named it
    Lang lang;
    // The name as a DOS command line gave it (GAME.C for the file game.c):
    // what its object is named after. Empty: path.
    std::string given;
};

enum class Model { tiny, small, compact, medium, large, huge };
enum class Compiler { turboc, borlandc, msc };

struct Options {
    std::vector<Source> sources;
    std::vector<std::string> link_inputs;    // objects and libraries, in order
    std::vector<std::string> compile_flags;  // -D, -U, -O, -g, -W, -f, -std ... as given
    std::vector<std::string> link_flags;     // -l, -L, -Wl, -pthread ... as given
    std::vector<fs::path> include_dirs;      // -I, searched for the program's headers
    std::vector<std::string> dep_flags;      // -MD, -MF, -MT ... (dependency files)
    std::optional<fs::path> dep_file;        // -MF FILE: rewritten to name the originals
    std::vector<std::string> passthrough;    // a command with no input: GCC's to answer
    std::string output;
    std::vector<fs::path> projects;  // the .PRJ files read: the user's files too
    // Objects of -c without -o: named after the source with this extension
    // (".o"; a DOS compiler's personality names them .OBJ).
    std::string object_ext = ".o";
    // A DOS compiler's personality keeps the objects of a build that links
    // (NAME.OBJ in object_dir, or here), as those compilers did.
    bool keep_objects = false;
    std::string object_dir;
    bool compile_only = false, assemble_only = false, preprocess_only = false;
    bool m32 = false, verbose = false;
    // Turbo C's -a: a record's fields of two bytes or more on even offsets
    // (byte alignment otherwise, Turbo C's default).
    bool word_align = false;
    // Records laid out as Turbo C laid them (dialect.h); --records=host
    // keeps the host's layout for a program that hands its fields' addresses
    // around as int pointers.
    bool dos_records = true;
    Model model = Model::small;
    Compiler compiler = Compiler::turboc;
};

// Prints "quorvex-cc: message" and ends with status 1.
[[noreturn]] void fail(const std::string& message);

std::string lower(std::string s);
bool ends_with(const std::string& s, const std::string& tail);
// The non-empty parts of s between separators.
std::vector<std::string> split(const std::string& s, char sep);

// The language of a source by its extension (.C and .c are C), if it is one.
std::optional<Lang> language_of(const fs::path& p);

// Options from GCC's syntax (argv[1..argc-1]). A .PRJ among the inputs
// stands for the sources it lists (prj_file.h).
Options parse_gcc_options(int argc, char** argv);

// Adds one input file to o as GCC's syntax takes it: a source, a project
// file, or an object or library for the link.
void add_input(Options& o, const std::string& name);

}  // namespace qcc
