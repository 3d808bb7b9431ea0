// The DOS compilers' dialects, made GCC's by changes to the private copy of
// a source (edits.h) where GCC has no option for them. Each pass reads the
// file's tokens and structure (structure.h) and adds edits; none adds or
// removes a line, so diagnostics keep the user's line numbers.
//
// C and C++ alike:
//   - void main is int main;
//   - a pointer declared far or huge to int or unsigned (and a cast to one,
//     or a typedef of int used so) addresses 16-bit words, as on the PC: its
//     base type becomes short or unsigned short;
//   - a record's int and unsigned fields are 2 bytes, long fields 4, at byte
//     offsets (Turbo C's default) or even ones (-a): the fields become
//     short and int32-sized, the record packed; a scanf-family call given
//     & of such a field gets the conversion's size to match (h, or no l),
//     and a long field printed through printf's ... is widened back.
// C (Turbo C):
//   - a struct, union or enum tag first named in a parameter list is a
//     file-scope tag: a forward declaration goes before the declaration;
//   - a function called before it is declared and defined later as
//     returning another type than int gets its prototype before the first
//     call's function, with a warning.
// C++ (Turbo C++ 3.0, Borland C++ 3.1):
//   - a variable declared in a for statement and used after the loop is
//     declared before the statement (the old scope rule);
//   - the program's own bool, true and false (enum bool {false, true},
//     typedef int bool, #define TRUE-style macros of these names) give way
//     to the language's;
//   - an initialised local that a case label or a goto's label jumps past is
//     declared and then assigned;
//   - implicit int after const, static, register, extern (const x = 5;);
//   - a definition in the old style (f(a, b) int a; char *b; { }, and f(a)
//     { } with untyped parameters, int) gets its parameters' types in
//     its list, the declarations blanked;
//   - delete [n] p is delete [] p.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "edits.h"
#include "options.h"
#include "structure.h"
#include "tokens.h"

namespace qcc {

// What one translation unit has said so far, across its files.
struct TuState {
    std::set<std::string> tags;  // struct, union and enum tags known at file scope
    // Record fields made narrower: name -> 's' (int to short), 'u' (unsigned
    // to unsigned short), 'l' (long to int32), 'L' (unsigned long).
    std::map<std::string, char> narrowed;
    std::set<std::string> other_members;  // member names of any other type
    // typedef names of int and unsigned: name -> the 16-bit type a far
    // pointer to one addresses.
    std::map<std::string, std::string> int_typedefs;
    std::set<std::string> declared_functions;  // named with '(' in a file-scope declaration
    // C++: the program's own enumeration (not named bool) has true and false
    // (enum boolean {false, true}): from there on they are its enumerators.
    bool own_truth = false;
};

struct DialectInput {
    std::string_view text;
    const std::vector<Token>& toks;
    const Structure& structure;
    Lang lang;
    bool word_align;
    std::string file;  // the user's file, for warnings
    bool dos_records = true;  // records as Turbo C laid them out
};

// Adds the edits of every pass; warnings (whole lines) are appended.
void transform(const DialectInput& in, TuState& tu, Edits& edits, std::vector<std::string>& warnings);

}  // namespace qcc

namespace qcc {

// text (DOS text already converted) with the passes' changes made, its
// include lines left as they are: the transforms alone, for the tests and
// the fuzz target.
std::string dialect_text(const std::string& text, Lang lang, bool word_align, TuState& tu,
                         std::vector<std::string>& warnings);

}  // namespace qcc
