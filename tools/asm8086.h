// The assembler of quorvex-cc's inline assembly: the statements of one
// `asm` block (Turbo C, Borland C++, Microsoft C) into the PC's 8086 machine
// code, with its operands that name the C function's variables bound by
// number, its jumps to labels outside the block turned into exits, and the
// labels inside it that code outside jumps to made entries.
//
// The block it makes is what the kit's quorvex_asm_run takes: a header of
// 16-bit words (code size, entry count, patch count, the entries' offsets,
// each patch as code offset, binding and what), the code, and 8 bytes of
// padding. A patch is an immediate word that only the run can fill: the PC
// address of a C variable the code takes with `offset` (what 0) or `seg`
// (what 1).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// One statement of a block, as the source wrote it (comments taken out).
struct AsmStatement {
    int line = 0;      // in the source file
    std::string text;  // e.g. "mov ax, word ptr x[2]" or "again: loop again"
};

// A C variable the block names.
struct AsmBinding {
    std::string expr;          // the C lvalue, e.g. "s.f" or "count"
    bool far_pointer = false;  // taken as a far pointer (LES, LDS, dword ptr)
    bool staged = false;       // its PC address is taken (offset, seg, lea)
    bool sized_by_type = false;  // an operand's size is the variable's own (byte when sizeof is 1, else word)
};

// What a block of statements became.
struct AsmAssembled {
    std::vector<AsmBinding> bindings;
    // One block per combination of the sizes of the bindings sized by type
    // (their indices in `sized`): bit i of the variant's number set when
    // sized[i] is one byte.
    std::vector<size_t> sized;
    std::vector<std::vector<uint8_t>> variants;
    // Variants that cannot be assembled (a number too large for a byte
    // variable): the variant's number and why; its block is empty and the
    // compile refuses the program when the variable's size selects it.
    std::vector<std::pair<size_t, std::string>> refused;
    std::vector<std::string> exits;    // exit code i + 1 jumps to exits[i]
    std::vector<std::string> entries;  // entry i + 1 starts at the label entries[i]
};

// A fault in a statement: its line and what is wrong.
struct AsmError {
    int line = 0;
    std::string message;
};

// What the block may name besides registers and C variables.
struct AsmContext {
    std::set<std::string> function_labels;  // every label of the function (C's and the asm blocks')
    std::set<std::string> entry_labels;     // this block's labels that code outside it jumps to
    std::map<std::string, std::string> macros;  // object-like #define names of the file and their text
    bool frame_set = false;  // the function's asm sets BP itself, so [bp+n] is its own frame
};

// Assembles one block. Errors name the statement's line; with any error the
// result is not to be used.
AsmAssembled asm_assemble(const std::vector<AsmStatement>& statements, const AsmContext& context,
                          std::vector<AsmError>& errors);

// The labels a statement defines ("name:" before the instruction), in order.
std::vector<std::string> asm_statement_labels(const std::string& text);

// The labels a statement jumps to (jmp, jcc, loop, call), for the
// function's analysis of which labels are entered from outside a block.
std::vector<std::string> asm_statement_targets(const std::string& text);

// Whether a word is a mnemonic (or a prefix, or db/dw/dd) the assembler knows.
bool asm_is_mnemonic(const std::string& word);
