// The driver's 8086 assembler: each form's encoding against Intel's
// manual, the layout of jumps (short, near, exits out of the block), the
// statements it refuses, and assembled blocks run on the PC's 8086.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "asm8086.h"
#include "cpu8086.h"
#include "headless.h"
#include "pc.h"

namespace {

// The code of a block: the header's first word is its size; the header is
// 6 bytes plus 2 per entry and 6 per patch.
std::vector<uint8_t> code_of(const std::vector<uint8_t>& blob) {
    const size_t size = blob[0] | (blob[1] << 8);
    const size_t entries = blob[2] | (blob[3] << 8), patches = blob[4] | (blob[5] << 8);
    const size_t at = 6 + 2 * entries + 6 * patches;
    return std::vector<uint8_t>(blob.begin() + long(at), blob.begin() + long(at + size));
}

std::string hex(const std::vector<uint8_t>& b) {
    std::string s;
    char buf[4];
    for (uint8_t x : b) {
        std::snprintf(buf, sizeof buf, "%02X ", x);
        s += buf;
    }
    if (!s.empty()) s.pop_back();
    return s;
}

AsmContext context() {
    AsmContext c;
    c.function_labels = {"done"};
    c.frame_set = true;
    return c;
}

AsmAssembled assemble(const std::vector<std::string>& lines, std::vector<AsmError>& errors,
                      AsmContext c = context()) {
    std::vector<AsmStatement> s;
    int n = 1;
    for (const std::string& l : lines) s.push_back({n++, l});
    return asm_assemble(s, c, errors);
}

struct Encoding {
    const char* text;
    const char* bytes;
};

const Encoding encodings[] = {
    {"mov ax, 13h", "B8 13 00"},
    {"mov al, 1", "B0 01"},
    {"mov ah, 'x'", "B4 78"},
    {"int 10h", "CD 10"},
    {"int 3", "CC"},
    {"mov es, ax", "8E C0"},
    {"mov ax, es", "8C C0"},
    {"mov ax, [bx+si]", "8B 00"},
    {"mov ax, [bx+si+2]", "8B 40 02"},
    {"mov ax, 2[bx][si]", "8B 40 02"},
    {"mov [bp+di-300], dx", "89 93 D4 FE"},
    {"mov ax, [bp]", "8B 46 00"},
    {"mov al, [bx]", "8A 07"},
    {"mov ax, cs:[bx]", "2E 8B 07"},
    {"mov word ptr [1234h], 5", "C7 06 34 12 05 00"},
    {"mov byte ptr es:[di], 41h", "26 C6 05 41"},
    {"add ax, 1000h", "05 00 10"},
    {"add bx, 1", "83 C3 01"},
    {"add bl, 1", "80 C3 01"},
    {"sub ax, -2", "83 E8 FE"},
    {"cmp al, 'A'", "3C 41"},
    {"xor ax, ax", "31 C0"},
    {"and dx, 0FF00h", "81 E2 00 FF"},
    {"adc cx, [si]", "13 0C"},
    {"test al, 80h", "A8 80"},
    {"test bx, cx", "85 CB"},
    {"test byte ptr [bx], 1", "F6 07 01"},
    {"inc si", "46"},
    {"dec byte ptr [bx]", "FE 0F"},
    {"inc word ptr [di]", "FF 05"},
    {"push 1234h", "68 34 12"},
    {"push 5", "6A 05"},
    {"push es", "06"},
    {"pop ds", "1F"},
    {"push word ptr [si]", "FF 34"},
    {"pop word ptr [bx]", "8F 07"},
    {"shl ax, 1", "D1 E0"},
    {"shr bl, cl", "D2 EB"},
    {"sar dx, 3", "C1 FA 03"},
    {"rol byte ptr [di], 1", "D0 05"},
    {"rcr ax, cl", "D3 D8"},
    {"mul bx", "F7 E3"},
    {"div cl", "F6 F1"},
    {"idiv word ptr [bx]", "F7 3F"},
    {"imul ax, bx, 10", "6B C3 0A"},
    {"imul cx, 300", "69 C9 2C 01"},
    {"neg ax", "F7 D8"},
    {"not byte ptr [bx]", "F6 17"},
    {"xchg ax, bx", "93"},
    {"xchg [bx], al", "86 07"},
    {"lea di, [bx+si+10h]", "8D 78 10"},
    {"les di, [bx]", "C4 3F"},
    {"lds si, dword ptr [bp+4]", "C5 76 04"},
    {"bound ax, [bx]", "62 07"},
    {"in al, 60h", "E4 60"},
    {"out 20h, al", "E6 20"},
    {"in al, dx", "EC"},
    {"out dx, ax", "EF"},
    {"rep movsw", "F3 A5"},
    {"repne scasb", "F2 AE"},
    {"outsb", "6E"},
    {"es: lodsb", "26 AC"},
    {"stos byte ptr es:[di]", "AA"},
    {"cli", "FA"},
    {"sti", "FB"},
    {"pushf", "9C"},
    {"popf", "9D"},
    {"cld", "FC"},
    {"pusha", "60"},
    {"popa", "61"},
    {"enter 8, 0", "C8 08 00 00"},
    {"leave", "C9"},
    {"aam", "D4 0A"},
    {"aad 16", "D5 10"},
    {"xlat", "D7"},
    {"db 0EAh, 'hi'", "EA 68 69"},
    {"dw 1234h, 5", "34 12 05 00"},
    {"db 3 dup (0AAh), ?", "AA AA AA 00"},
    {"dw 2 dup (?)", "00 00 00 00"},
    {"mov ax, 1 shl 4 + (3 * 2)", "B8 16 00"},
    {"l: loop l", "E2 FE"},
    {"jmp $+2", "EB 00"},
    {"jmp short $", "EB FE"},
    {"jcxz short l2 \n", "E3 00"},
};

TEST(Asm8086, EncodingsAsIntelGivesThem) {
    for (const Encoding& e : encodings) {
        SCOPED_TRACE(e.text);
        std::vector<std::string> lines = {e.text};
        if (std::string(e.text).find("l2") != std::string::npos) lines.push_back("l2:");
        std::vector<AsmError> errors;
        const AsmAssembled a = assemble(lines, errors);
        ASSERT_TRUE(errors.empty()) << errors[0].message;
        ASSERT_EQ(a.variants.size(), 1u);
        EXPECT_EQ(hex(code_of(a.variants[0])), e.bytes);
    }
}

// What the assembler writes the PC's 8086 reads as one instruction of that
// length: each encoding (but the jumps, data and divisions, whose ends
// depend on the registers) run from the PC's memory stops at the HLT after it.
TEST(Asm8086, TheCpuReadsEachEncodingWhole) {
    pc_boot_headless();
    for (const Encoding& e : encodings) {
        const std::string t = e.text;
        bool skip = false;
        for (const char* word : {"loop", "jmp", "jcxz", "ret", "db", "dw", "div", "bound", "int", "pop ds"})
            skip = skip || t.find(word) != std::string::npos;
        if (skip) continue;
        SCOPED_TRACE(t);
        std::vector<AsmError> errors;
        const AsmAssembled a = assemble({t}, errors);
        ASSERT_TRUE(errors.empty());
        const std::vector<uint8_t> code = code_of(a.variants[0]);
        for (size_t i = 0; i < code.size(); ++i) pc_pokeb(0x3000, uint16_t(i), code[i]);
        pc_pokeb(0x3000, uint16_t(code.size()), 0xF4);
        CpuRegs r{};
        r.cs = 0x3000;
        r.ds = r.es = 0x4000;
        r.ss = 0x5000;
        r.sp = 0x1000;
        const CpuResult res = cpu_run_memory(r, 1000);
        EXPECT_EQ(res.stop, CpuStop::halt) << (res.fault ? res.fault : "");
        EXPECT_EQ(r.ip, code.size() + 1);
    }
}

TEST(Asm8086, OperandsNamingCVariablesAreBound) {
    std::vector<AsmError> errors;
    const AsmAssembled a =
        assemble({"mov ax, x", "mov byte ptr s[2], al", "mov ax, p.f", "mov ax, x[bx+si]", "mov dx, offset msg",
                  "les di, screen"},
                 errors);
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    ASSERT_EQ(a.bindings.size(), 5u);
    EXPECT_EQ(a.bindings[0].expr, "x");
    EXPECT_EQ(a.bindings[1].expr, "s");
    EXPECT_EQ(a.bindings[2].expr, "p.f");
    EXPECT_EQ(a.bindings[3].expr, "msg");
    EXPECT_TRUE(a.bindings[3].staged);
    EXPECT_TRUE(a.bindings[4].far_pointer);
    EXPECT_EQ(hex(code_of(a.variants[0])),
              "F1 00 8B 06 00 00 "  // mov ax, x
              "F1 01 88 06 02 00 "  // mov byte ptr s[2], al
              "F1 02 8B 06 00 00 "  // mov ax, p.f
              "F1 00 8B 00 "        // mov ax, x[bx+si]
              "BA 00 00 "           // mov dx, offset msg (patched at the run)
              "F1 04 C4 3E 00 00");  // les di, screen
    // The patch: the immediate at code offset 23, binding 3, its offset.
    const auto& blob = a.variants[0];
    ASSERT_EQ(blob[4], 1);
    EXPECT_EQ(blob[6] | (blob[7] << 8), 23);
    EXPECT_EQ(blob[8], 3);
    EXPECT_EQ(blob[10], 0);
}

TEST(Asm8086, AnOperandSizedByItsVariableHasAVariantForEachSize) {
    std::vector<AsmError> errors;
    const AsmAssembled a = assemble({"inc count", "mov flag, 1"}, errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(a.sized.size(), 2u);
    ASSERT_EQ(a.variants.size(), 4u);
    EXPECT_EQ(hex(code_of(a.variants[0])), "F1 00 FF 06 00 00 F1 01 C7 06 00 00 01 00");  // both words
    EXPECT_EQ(hex(code_of(a.variants[3])), "F1 00 FE 06 00 00 F1 01 C6 06 00 00 01");     // both bytes
    // A number too large for the byte variant refuses only that variant.
    const AsmAssembled b = assemble({"mov flag, 300"}, errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(b.refused.size(), 1u);
    EXPECT_EQ(b.refused[0].first, 1u);
}

TEST(Asm8086, JumpsAreShortNearOrExits) {
    std::vector<AsmError> errors;
    // A jump over 200 bytes becomes near; one to a label outside the block an exit.
    std::vector<std::string> lines = {"jz far_on", "db " + std::string("0")};
    for (int i = 0; i < 199; ++i) lines.back() += ", 0";
    lines.push_back("far_on: jnz done");
    lines.push_back("loop done");
    lines.push_back("jmp done");
    const AsmAssembled a = assemble(lines, errors);
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    const std::vector<uint8_t> code = code_of(a.variants[0]);
    EXPECT_EQ(hex(std::vector<uint8_t>(code.begin(), code.begin() + 5)), "75 03 E9 C8 00");
    EXPECT_EQ(hex(std::vector<uint8_t>(code.begin() + 205, code.end())),
              "74 04 F1 FF 01 00 E2 02 EB 04 F1 FF 01 00 F1 FF 01 00");
    ASSERT_EQ(a.exits.size(), 1u);
    EXPECT_EQ(a.exits[0], "done");
}

TEST(Asm8086, WhatCannotRunIsRefused) {
    const char* refused[] = {
        "mov eax, 1", "mov al, 300", "mov [bx], 1", "mov ax, [bx+cx]", "jmp far ptr there", "call printf",
        "mov [si], [di]", "pop cs", "mov cs, ax", "lgdt [bx]", "iret", "retf", "in al, 300h", "fld st",
        "mov ax, bx+si", "jmp ax", "mov ax, offset done", "mov es, 0B800h", "frobnicate ax",
    };
    for (const char* r : refused) {
        SCOPED_TRACE(r);
        std::vector<AsmError> errors;
        assemble({"nop", r}, errors);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].line, 2);
    }
    // Macros that name each other end in an error, not in recursion.
    {
        AsmContext m = context();
        m.macros = {{"A", "B"}, {"B", "A + 1"}, {"VIDEO", "10h"}};
        std::vector<AsmError> errors;
        const AsmAssembled ok = assemble({"int VIDEO"}, errors, m);
        ASSERT_TRUE(errors.empty());
        EXPECT_EQ(hex(code_of(ok.variants[0])), "CD 10");
        assemble({"mov ax, A"}, errors, m);
        EXPECT_EQ(errors.size(), 1u);
    }
    // BP addresses the C function's frame unless the function's asm sets BP.
    AsmContext c = context();
    c.frame_set = false;
    std::vector<AsmError> errors;
    assemble({"mov ax, [bp+4]"}, errors, c);
    EXPECT_EQ(errors.size(), 1u);
}

TEST(Asm8086, AssembledBlocksRunOnThePcs8086) {
    pc_boot_headless();
    std::vector<AsmError> errors;
    const AsmAssembled a = assemble({"mov cx, 5", "xor ax, ax", "again: add ax, cx", "add total, ax", "loop again",
                                     "cmp ax, 15", "je done", "mov ax, 0FFFFh"},
                                    errors);
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    uint16_t total = 0;
    CpuBinding b[] = {{&total, sizeof total}};
    const std::vector<uint8_t>& blob = a.variants[0];  // total is a word
    const std::vector<uint8_t> code = code_of(blob);
    std::vector<uint8_t> padded = code;
    padded.resize(code.size() + 8, 0);
    CpuRegs r{};
    r.ss = 0x5000;
    r.sp = 0x1000;
    const CpuResult res = cpu_run_block(r, CpuBlock{padded.data(), uint32_t(code.size()), b, 1});
    EXPECT_EQ(res.stop, CpuStop::exit);
    EXPECT_EQ(res.code, 1);  // done
    EXPECT_EQ(r.ax, 15);
    EXPECT_EQ(total, 5 + 9 + 12 + 14 + 15);
}

}  // namespace

// --- Finding inline assembly in a source file ---

#include "inline_asm.h"

namespace {

size_t count_of(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

struct Source {
    const char* body;  // a function's body
    size_t runs;       // blocks run (calls of quorvex_asm_run)
    size_t refused;    // statements GCC is to refuse
    const char* kept;  // C text that must stay as it was ("" for none)
};

const Source sources[] = {
    {"asm mov ax, 13h\nasm int 10h\n", 2, 0, ""},
    {"asm mov ah, 0; int 16h\n", 1, 0, ""},                      // an instruction after ';' belongs to it
    {"asm push ax; asm pop bx;\n", 2, 0, ""},
    {"asm cli; x = 1;\n", 1, 0, "x = 1;"},                       // C after ';'
    {"asm nop; test(x);\n", 1, 0, "test(x);"},                   // a mnemonic that is a C call
    {"asm nop; int y = 2;\n", 1, 0, "int y = 2;"},               // int as a C type
    {"asm { mov ax, 1; mov bx, 2\n mov cx, 3 }\n", 1, 0, ""},   // Borland: ';' and new lines
    {"_asm { mov ax, 1 ; a comment; mov bx, 2\n }\n", 1, 0, ""},  // Microsoft C: ';' a comment
    {"__asm mov ax, 1 __asm mov bx, 2\n", 2, 0, ""},
    {"/* asm mov eax, 1 */ x = \"asm mov eax\";\n", 0, 0, "x = \"asm mov eax\";"},
    {"asm(\"nop\");\n", 0, 0, "asm(\"nop\");"},                  // GCC's own asm stays
    {"asm mov eax, 1\nasm { nop\n fld st }\n", 0, 2, ""},        // each refused on its line
    {"#if 0\nasm lgdt [bx]\n#endif\n", 0, 1, ""},                // refused only where compiled: GCC decides
    {"register int i = 1;\nasm mov i, 2\n", 1, 0, "         int i = 1;"},  // a register variable gets an address
    {"asm mov al, ';'; x = 1;\n", 1, 0, "x = 1;"},                // ';' in a character operand
    {"_asm mov al, ';' ; a comment\n", 1, 0, ""},
};

TEST(InlineAsm, StatementsAreFoundAndLinesKept) {
    for (const Source& c : sources) {
        SCOPED_TRACE(c.body);
        const std::string text = std::string("int f(int x)\n{\n") + c.body + "return x;\n}\n";
        const InlineAsmResult r = inline_asm_translate(text, "prog.c");
        EXPECT_TRUE(r.problems.empty());
        EXPECT_EQ(count_of(r.text, "quorvex_asm_run("), c.runs);
        EXPECT_EQ(count_of(r.text, "GCC error"), c.refused);
        EXPECT_EQ(count_of(r.text, "\n"), count_of(text, "\n")) << "lines keep their numbers";
        if (*c.kept) {
            EXPECT_NE(r.text.find(c.kept), std::string::npos) << r.text;
        }
        EXPECT_EQ(r.preamble.empty(), c.runs == 0 && c.refused == 0);
    }
}

TEST(InlineAsm, ErrorsStandOnTheirStatementsLines) {
    const std::string text = "int f(void)\n{\n  asm {\n    nop\n    mov eax, 1\n  }\n  return 0;\n}\n";
    const InlineAsmResult r = inline_asm_translate(text, "prog.c");
    // Line 5 of the copy holds the refusal (lines start at 1).
    size_t line = 1, at = 0;
    for (; at < r.text.size() && line < 5; ++at)
        if (r.text[at] == '\n') ++line;
    const std::string fifth = r.text.substr(at, r.text.find('\n', at) - at);
    EXPECT_NE(fifth.find("GCC error"), std::string::npos) << r.text;
    EXPECT_NE(fifth.find("mov eax, 1"), std::string::npos);
}

TEST(InlineAsm, JumpsToCLabelsAndGotosIntoBlocks) {
    const std::string text =
        "int f(int n)\n{\nagain:\n  asm dec n\n  asm jnz again\n  asm { inner: inc n }\n"
        "  if (n < 3) goto inner;\n  return n;\n}\n";
    const InlineAsmResult r = inline_asm_translate(text, "prog.c");
    EXPECT_NE(r.text.find("case 1: goto again;"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("if (0) { inner: quorvex_asm_at = 1u; }"), std::string::npos) << r.text;
}

}  // namespace
