// Inline assembly in quorvex-cc's copy of a source file: Turbo C's `asm`
// statements (one per line or several, `;` between), Borland's `asm { }`,
// and Microsoft C's `_asm` / `__asm` (a line or a `{ }` block, `;` starting
// a comment) become calls of the kit's quorvex_asm_run, which runs the
// assembled 8086 code on the PC. Operands that name the function's C
// variables are passed as their addresses and sizes; jumps to C labels, and
// between blocks, go through C's goto. Lines keep their numbers.
#pragma once

#include <string>
#include <vector>

// What translating one file gave.
struct InlineAsmResult {
    std::string text;       // the file with its asm statements replaced
    std::string preamble;   // declarations to put before the file's first line (empty: no asm)
    std::vector<std::string> problems;  // "FILE:LINE: ..." for each statement that cannot run
};

// Translates `text` (a source file's DOS text, LF lines) of `file` (the
// name its diagnostics carry). The preamble serves C and C++ alike.
InlineAsmResult inline_asm_translate(const std::string& text, const std::string& file);
