// The 8086 assembler of quorvex-cc's inline assembly (see asm8086.h): a
// statement is parsed into its labels, prefixes, mnemonic and operands;
// each instruction is encoded as Intel's manual gives it; jumps are laid out
// short where they reach and near where not, again until every one fits.
#include "asm8086.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The numbers of operands: 64 bits on every host, so that a dd of 32 bits fits.
using Num = long long;

struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Arithmetic on the numbers of an operand: a result beyond a Num is an error.
[[noreturn]] void too_large() { throw Bad("a number too large"); }
Num add_n(Num a, Num b) {
    Num r = 0;
    if (__builtin_add_overflow(a, b, &r)) too_large();
    return r;
}
Num sub_n(Num a, Num b) {
    Num r = 0;
    if (__builtin_sub_overflow(a, b, &r)) too_large();
    return r;
}
Num mul_n(Num a, Num b) {
    Num r = 0;
    if (__builtin_mul_overflow(a, b, &r)) too_large();
    return r;
}
Num div_n(Num a, Num b, bool remainder) {
    if (b == 0) throw Bad("a division by zero");
    if (b == -1) return remainder ? 0 : sub_n(0, a);
    return remainder ? a % b : a / b;
}
Num shift_n(Num a, Num by, bool left) {
    if (by < 0 || by > 31) throw Bad("a shift by more than 31");
    return left ? Num((unsigned long long)a << by) : a >> by;
}

// --- Tokens of an operand ---

enum class Tok { ident, number, str, punct, end };
struct Token {
    Tok kind = Tok::end;
    std::string text;  // identifiers as written; punct one character
    Num value = 0;    // numbers
};

bool ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '$' || c == '?'; }
bool ident_char(char c) { return ident_start(c) || std::isdigit(static_cast<unsigned char>(c)); }

Num parse_number(const std::string& t) {
    std::string s = lower(t);
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && s[1] == 'x') {
        base = 16;
        s = s.substr(2);
    } else if (s.back() == 'h') {
        base = 16;
        s.pop_back();
    } else if (s.back() == 'b' && s.find_first_not_of("01b") == std::string::npos) {
        base = 2;
        s.pop_back();
    } else if (s.back() == 'o' || s.back() == 'q') {
        base = 8;
        s.pop_back();
    } else if (s.back() == 'd') {
        s.pop_back();
    }
    if (s.empty()) throw Bad("the number " + t + " is not one");
    char* end = nullptr;
    errno = 0;
    const Num v = std::strtoll(s.c_str(), &end, base);
    if (errno == ERANGE) throw Bad("the number " + t + " is too large");
    if (*end != '\0') throw Bad("the number " + t + " is not one");
    return v;
}

std::vector<Token> tokenize(const std::string& s) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (ident_start(c)) {
            size_t j = i;
            while (j < s.size() && (ident_char(s[j]) || (s[j] == '.' && j + 1 < s.size() && ident_start(s[j + 1])))) ++j;
            out.push_back({Tok::ident, s.substr(i, j - i), 0});
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i;
            while (j < s.size() && std::isalnum(static_cast<unsigned char>(s[j]))) ++j;
            const std::string t = s.substr(i, j - i);
            out.push_back({Tok::number, t, parse_number(t)});
            i = j;
        } else if (c == '\'' || c == '"') {
            const size_t j = s.find(c, i + 1);
            if (j == std::string::npos) throw Bad("a quote that does not end");
            out.push_back({Tok::str, s.substr(i + 1, j - i - 1), 0});
            i = j + 1;
        } else if (std::string("[]()+-*/:,.").find(c) != std::string::npos) {
            out.push_back({Tok::punct, std::string(1, c), 0});
            ++i;
        } else {
            throw Bad(std::string("the character '") + c + "'");
        }
    }
    return out;
}

// --- Registers ---

int reg16_of(const std::string& n) {
    static const char* names[] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
    for (int i = 0; i < 8; ++i)
        if (n == names[i]) return i;
    return -1;
}
int reg8_of(const std::string& n) {
    static const char* names[] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
    for (int i = 0; i < 8; ++i)
        if (n == names[i]) return i;
    return -1;
}
int sreg_of(const std::string& n) {
    static const char* names[] = {"es", "cs", "ss", "ds"};
    for (int i = 0; i < 4; ++i)
        if (n == names[i]) return i;
    return -1;
}
bool is_386_reg(const std::string& n) {
    static const std::set<std::string> r = {"eax", "ebx", "ecx", "edx", "esi", "edi", "ebp", "esp", "fs", "gs",
                                            "cr0", "cr2", "cr3", "dr0", "dr7"};
    return r.count(n) != 0;
}

// --- Operands ---

enum class Kind { none, reg8, reg16, sreg, imm, mem, label };

struct Operand {
    Kind kind = Kind::none;
    int reg = 0;              // reg8, reg16, sreg
    Num value = 0;           // imm; mem: displacement
    int size = 0;             // mem: 1, 2, 4 (0: not said)
    int seg = -1;             // mem: segment override
    std::vector<int> regs;    // mem: base and index registers (reg16 numbers)
    int binding = -1;         // mem: the bound C variable; imm: offset/seg of it
    int patch = -1;           // imm: 0 offset of the binding, 1 its segment
    std::string label;        // label
    bool far = false;         // "far ptr" on a jump target
};

// A value while an operand's expression is read.
struct Value {
    Num c = 0;
    std::vector<int> regs;
    std::string name;  // a C variable
    std::string label;
    int patch = -1;    // offset / seg of `name`
    int reg8 = -1, sreg = -1, reg16 = -1;  // a lone register
    bool mem = false;  // brackets seen
    bool constant() const { return regs.empty() && name.empty() && label.empty() && patch < 0 && reg8 < 0 && sreg < 0 && reg16 < 0; }
};

class Assembler;

class OperandParser {
public:
    OperandParser(std::vector<Token> t, Assembler& a) : t_(std::move(t)), a_(a) {}
    Operand parse();

private:
    std::vector<Token> t_;
    size_t i_ = 0;
    Assembler& a_;
    const Token& peek() const {
        static const Token end;
        return i_ < t_.size() ? t_[i_] : end;
    }
    bool punct(const char* p) const { return peek().kind == Tok::punct && peek().text == p; }
    bool word(const char* w) const { return peek().kind == Tok::ident && lower(peek().text) == w; }
    Value expr();
    Value term();
    Value factor();
    static Value add(Value a, const Value& b, bool minus);
};

// --- Instructions ---

struct Insn {
    int line = 0;
    std::string text;
    std::vector<std::string> labels;
    std::vector<uint8_t> prefixes;  // rep, lock, segment
    std::string mnemonic;
    std::vector<Operand> ops;
    std::vector<std::vector<Token>> raw_data;  // db/dw/dd operands
};

// One piece of the laid-out code: bytes, or a jump whose form depends on
// the distance.
struct Piece {
    std::vector<uint8_t> bytes;
    int binding_patch_at = -1;  // an immediate word to patch: its offset in bytes
    int patch_binding = -1, patch_what = 0;
    // A jump: opcode kind and target.
    enum class Jump { none, jmp, jcc, loop, call } jump = Jump::none;
    uint8_t cc = 0;              // jcc: condition; loop: E0-E3
    std::string target;
    Num dollar = 0;             // target "$": the distance from the instruction's start
    bool internal = false;
    int exit_code = 0;
    std::vector<std::string> labels;  // defined at the start of the piece
    int form = 0;                // 0 short, 1 near
};

const std::map<std::string, uint8_t>& jcc_codes() {
    static const std::map<std::string, uint8_t> m = {
        {"jo", 0}, {"jno", 1}, {"jb", 2}, {"jc", 2}, {"jnae", 2}, {"jnb", 3}, {"jae", 3}, {"jnc", 3},
        {"je", 4}, {"jz", 4}, {"jne", 5}, {"jnz", 5}, {"jbe", 6}, {"jna", 6}, {"ja", 7}, {"jnbe", 7},
        {"js", 8}, {"jns", 9}, {"jp", 10}, {"jpe", 10}, {"jnp", 11}, {"jpo", 11}, {"jl", 12}, {"jnge", 12},
        {"jge", 13}, {"jnl", 13}, {"jle", 14}, {"jng", 14}, {"jg", 15}, {"jnle", 15}};
    return m;
}
const std::map<std::string, uint8_t>& loop_codes() {
    static const std::map<std::string, uint8_t> m = {{"loopne", 0xE0}, {"loopnz", 0xE0}, {"loope", 0xE1},
                                                    {"loopz", 0xE1},  {"loop", 0xE2},   {"jcxz", 0xE3}};
    return m;
}
bool is_jump(const std::string& m) {
    return m == "jmp" || m == "call" || jcc_codes().count(m) || loop_codes().count(m);
}

const std::map<std::string, uint8_t>& simple_codes() {
    static const std::map<std::string, uint8_t> m = {
        {"nop", 0x90},   {"pushf", 0x9C}, {"popf", 0x9D}, {"sahf", 0x9E},  {"lahf", 0x9F},  {"cbw", 0x98},
        {"cwd", 0x99},   {"cli", 0xFA},   {"sti", 0xFB},  {"cld", 0xFC},   {"std", 0xFD},   {"clc", 0xF8},
        {"stc", 0xF9},   {"cmc", 0xF5},   {"hlt", 0xF4},  {"wait", 0x9B},  {"fwait", 0x9B}, {"into", 0xCE},
        {"daa", 0x27},   {"das", 0x2F},   {"aaa", 0x37},  {"aas", 0x3F},   {"xlat", 0xD7},  {"xlatb", 0xD7},
        {"pusha", 0x60}, {"popa", 0x61},  {"leave", 0xC9}, {"movsb", 0xA4}, {"movsw", 0xA5}, {"cmpsb", 0xA6},
        {"cmpsw", 0xA7}, {"stosb", 0xAA}, {"stosw", 0xAB}, {"lodsb", 0xAC}, {"lodsw", 0xAD}, {"scasb", 0xAE},
        {"scasw", 0xAF}, {"insb", 0x6C},  {"insw", 0x6D},  {"outsb", 0x6E}, {"outsw", 0x6F}, {"int3", 0xCC},
        {"pushaw", 0x60}, {"popaw", 0x61}, {"pushfw", 0x9C}, {"popfw", 0x9D}};
    return m;
}
const std::map<std::string, int>& alu_codes() {
    static const std::map<std::string, int> m = {{"add", 0}, {"or", 1}, {"adc", 2}, {"sbb", 3},
                                                 {"and", 4}, {"sub", 5}, {"xor", 6}, {"cmp", 7}};
    return m;
}
const std::map<std::string, int>& shift_codes() {
    static const std::map<std::string, int> m = {{"rol", 0}, {"ror", 1}, {"rcl", 2}, {"rcr", 3},
                                                 {"shl", 4}, {"sal", 4}, {"shr", 5}, {"sar", 7}};
    return m;
}
const std::map<std::string, int>& group3_codes() {
    static const std::map<std::string, int> m = {{"not", 2}, {"neg", 3}, {"mul", 4},
                                                 {"imul", 5}, {"div", 6}, {"idiv", 7}};
    return m;
}

// Instructions of later processors, or that cannot run on this PC: refused
// with their reason.
std::optional<std::string> refused_reason(const std::string& m) {
    static const std::map<std::string, std::string> r = {
        {"lgdt", "protected mode"}, {"lidt", "protected mode"}, {"lmsw", "protected mode"}, {"smsw", "protected mode"},
        {"sgdt", "protected mode"}, {"sidt", "protected mode"}, {"lldt", "protected mode"}, {"ltr", "protected mode"},
        {"arpl", "protected mode"}, {"lar", "protected mode"}, {"lsl", "protected mode"}, {"clts", "protected mode"},
        {"verr", "protected mode"}, {"verw", "protected mode"}, {"iret", "a return from an interrupt handler: the block is not one"},
        {"retf", "a far return out of the block"}, {"esc", "the 8087"}, {"lock", ""}};
    auto it = r.find(m);
    if (it != r.end() && !it->second.empty()) return it->second;
    if (!m.empty() && m[0] == 'f' && m != "fwait") return "an 8087 coprocessor instruction";
    return std::nullopt;
}

class Assembler {
public:
    Assembler(const AsmContext& c) : ctx_(c) {}
    AsmAssembled run(const std::vector<AsmStatement>& statements, std::vector<AsmError>& errors);

    // The binding of a C name in this block (made on first use).
    int binding_of(const std::string& name) {
        for (size_t i = 0; i < bindings_.size(); ++i)
            if (bindings_[i].expr == name) return int(i);
        if (bindings_.size() >= 254) throw Bad("more than 254 C variables in one block");
        bindings_.push_back(AsmBinding{name, false, false, false});
        return int(bindings_.size() - 1);
    }
    bool is_label(const std::string& n) const { return ctx_.function_labels.count(n) != 0 || local_labels_.count(n) != 0; }
    // The text of an object-like macro, or the name itself.
    std::string expand(const std::string& name) const {
        auto it = ctx_.macros.find(name);
        return it == ctx_.macros.end() ? name : it->second;
    }
    int expansions = 0;  // macros expanded in the statement (a bound on macros that name each other)
    const AsmContext& ctx_;

private:
    std::vector<AsmBinding> bindings_;
    std::set<std::string> local_labels_;
    std::vector<Insn> insns_;
    std::vector<size_t> sized_;
    unsigned variant_ = 0;
    std::map<std::string, int> exit_of_;
    std::vector<std::string> exits_;

    Insn parse(const AsmStatement& s);
    void encode(const Insn& in, std::vector<Piece>& out);
    std::vector<uint8_t> layout(std::vector<Piece>& pieces);
    int size_of_mem(const Operand& m, int other) const;

    // Encoding helpers.
    static void modrm_bytes(std::vector<uint8_t>& b, int reg, const Operand& rm);
    void emit(std::vector<Piece>& out, const Insn& in, std::vector<uint8_t> opcode, int reg, const Operand* rm,
              std::vector<uint8_t> imm, int imm_patch_binding = -1, int imm_patch_what = 0);
};

Value OperandParser::add(Value a, const Value& b, bool minus) {
    if (minus && !b.constant()) throw Bad("only a number can be subtracted");
    a.c = minus ? sub_n(a.c, b.c) : add_n(a.c, b.c);
    for (int r : b.regs) a.regs.push_back(r);
    if (b.reg16 >= 0) a.regs.push_back(b.reg16);
    if (a.reg16 >= 0) {
        a.regs.push_back(a.reg16);
        a.reg16 = -1;
    }
    if (!b.name.empty()) {
        if (!a.name.empty()) throw Bad("two C variables in one operand");
        a.name = b.name;
    }
    if (!b.label.empty()) a.label = b.label;
    if (b.patch >= 0) a.patch = b.patch;
    if (b.reg8 >= 0 || b.sreg >= 0 || a.reg8 >= 0 || a.sreg >= 0) throw Bad("a byte or segment register in an address");
    a.mem = a.mem || b.mem;
    return a;
}

Value OperandParser::factor() {
    const Token& t = peek();
    if (t.kind == Tok::number) {
        ++i_;
        Value v;
        v.c = t.value;
        return v;
    }
    if (t.kind == Tok::str) {
        ++i_;
        Value v;
        if (t.text.size() > 2) throw Bad("a string of more than two characters as a number");
        for (char ch : t.text) v.c = (v.c << 8) | static_cast<unsigned char>(ch);
        return v;
    }
    if (punct("(")) {
        ++i_;
        Value v = expr();
        if (!punct(")")) throw Bad("a '(' without its ')'");
        ++i_;
        return v;
    }
    if (punct("[")) {
        ++i_;
        Value v = expr();
        if (!punct("]")) throw Bad("a '[' without its ']'");
        ++i_;
        v.mem = true;
        if (v.reg16 >= 0) {
            v.regs.push_back(v.reg16);
            v.reg16 = -1;
        }
        return v;
    }
    if (punct("-")) {
        ++i_;
        Value v = factor();
        if (!v.constant()) throw Bad("only a number can be negated");
        v.c = sub_n(0, v.c);
        return v;
    }
    if (punct("+")) {
        ++i_;
        return factor();
    }
    if (t.kind == Tok::ident) {
        const std::string name = t.text;
        const std::string low = lower(name);
        ++i_;
        Value v;
        if (low == "offset" || low == "seg") {
            if (peek().kind != Tok::ident) throw Bad(low + " needs a C variable");
            const std::string of = peek().text;
            ++i_;
            if (a_.is_label(of)) throw Bad(low + " of a label: the block's code has no address in the PC");
            // The variable's PC address, filled at the run (a patch).
            v.patch = low == "offset" ? 0 : 1;
            v.name = of;
            return v;
        }
        if (low == "not") {
            Value x = factor();
            if (!x.constant()) throw Bad("not of something that is not a number");
            x.c = ~x.c;
            return x;
        }
        if (reg16_of(low) >= 0) {
            v.reg16 = reg16_of(low);
            return v;
        }
        if (reg8_of(low) >= 0) {
            v.reg8 = reg8_of(low);
            return v;
        }
        if (sreg_of(low) >= 0) {
            v.sreg = sreg_of(low);
            return v;
        }
        if (is_386_reg(low)) throw Bad("the register " + name + " (80386)");
        const std::string expanded = a_.expand(name);
        if (expanded != name) {
            if (++a_.expansions > 64) throw Bad("the macro " + name + " does not end");
            OperandParser inner(tokenize(expanded), a_);
            Value x = inner.expr();
            if (inner.i_ != inner.t_.size()) throw Bad("the macro " + name + " is no value");
            return x;
        }
        if (name == "$") {  // the instruction's own address: jmp $+2
            v.label = "$";
            return v;
        }
        if (a_.is_label(name)) {
            v.label = name;
            return v;
        }
        v.name = name;
        return v;
    }
    throw Bad("'" + t.text + "' where a value belongs");
}

Value OperandParser::term() {
    Value v = factor();
    for (;;) {
        if (punct("*") || punct("/")) {
            const bool mul = punct("*");
            ++i_;
            Value w = factor();
            if (!v.constant() || !w.constant()) throw Bad("only numbers can be multiplied or divided");
            v.c = mul ? mul_n(v.c, w.c) : div_n(v.c, w.c, false);
        } else if (word("shl") || word("shr") || word("and") || word("or") || word("xor") || word("mod")) {
            const std::string op = lower(peek().text);
            ++i_;
            Value w = factor();
            if (!v.constant() || !w.constant()) throw Bad(op + " of something that is not a number");
            if (op == "shl") v.c = shift_n(v.c, w.c, true);
            else if (op == "shr") v.c = shift_n(v.c, w.c, false);
            else if (op == "and") v.c &= w.c;
            else if (op == "or") v.c |= w.c;
            else if (op == "xor") v.c ^= w.c;
            else v.c = div_n(v.c, w.c, true);
        } else {
            return v;
        }
    }
}

Value OperandParser::expr() {
    Value v = term();
    for (;;) {
        if (punct("+") || punct("-")) {
            const bool minus = punct("-");
            ++i_;
            v = add(v, term(), minus);
        } else if (punct("[")) {
            v = add(v, factor(), false);  // x[2], 4[bx], [bx][si]
        } else if (punct(".") ) {
            throw Bad("a field of something that is not a C variable");
        } else {
            return v;
        }
    }
}

Operand OperandParser::parse() {
    Operand op;
    // Size: byte ptr, word ptr, dword ptr; jumps: short, near ptr, far ptr.
    for (;;) {
        if (word("byte") || word("word") || word("dword")) {
            const std::string s = lower(peek().text);
            op.size = s == "byte" ? 1 : s == "word" ? 2 : 4;
            ++i_;
            if (word("ptr")) ++i_;
        } else if (word("short") || word("near")) {
            ++i_;
            if (word("ptr")) ++i_;
        } else if (word("far")) {
            op.far = true;
            ++i_;
            if (word("ptr")) ++i_;
        } else if (word("ptr")) {
            throw Bad("ptr without byte, word or dword");
        } else {
            break;
        }
    }
    // A segment override: es:[di], es:x.
    if (peek().kind == Tok::ident && sreg_of(lower(peek().text)) >= 0 && i_ + 1 < t_.size() && t_[i_ + 1].kind == Tok::punct &&
        t_[i_ + 1].text == ":") {
        op.seg = sreg_of(lower(peek().text));
        i_ += 2;
    }
    if (peek().kind == Tok::end) throw Bad("an operand is missing");
    Value v = expr();
    if (i_ != t_.size()) throw Bad("'" + peek().text + "' after the operand");
    if (v.reg8 >= 0 || v.sreg >= 0 || v.reg16 >= 0) {
        if (v.mem || op.seg >= 0) throw Bad("a register used as an address here");
        op.kind = v.reg8 >= 0 ? Kind::reg8 : v.sreg >= 0 ? Kind::sreg : Kind::reg16;
        op.reg = v.reg8 >= 0 ? v.reg8 : v.sreg >= 0 ? v.sreg : v.reg16;
        if (op.size == 2 && op.kind == Kind::reg8) throw Bad("word ptr on a byte register");
        return op;
    }
    if (!v.label.empty()) {
        if (v.mem || !v.regs.empty() || !v.name.empty() || (v.c != 0 && v.label != "$"))
            throw Bad("the label " + v.label + " used as data");
        op.kind = Kind::label;
        op.label = v.label;
        op.value = v.c;
        return op;
    }
    if (v.patch >= 0) {
        if (v.mem || !v.regs.empty()) throw Bad("offset or seg inside an address");
        op.kind = Kind::imm;
        op.binding = a_.binding_of(v.name);
        op.patch = v.patch;
        op.value = v.c;
        return op;
    }
    if (!v.regs.empty() && !v.mem && v.name.empty()) throw Bad("registers in an address go in brackets");
    if (!v.mem && v.name.empty() && op.seg < 0) {
        op.kind = Kind::imm;
        op.value = v.c;
        return op;
    }
    op.kind = Kind::mem;
    op.value = v.c;
    op.regs = v.regs;
    if (!v.name.empty()) op.binding = a_.binding_of(v.name);
    // The 8086's addressing: at most a base (BX, BP) and an index (SI, DI).
    int base = 0, index = 0;
    for (int r : op.regs) {
        if (r == 3 || r == 5) ++base;
        else if (r == 6 || r == 7) ++index;
        else throw Bad("an address with a register the 8086 cannot index by");
    }
    if (base > 1 || index > 1) throw Bad("an address with two base or two index registers");
    if (!a_.ctx_.frame_set && op.binding < 0 && std::find(op.regs.begin(), op.regs.end(), 5) != op.regs.end())
        throw Bad("an address through BP: the C function's frame ([bp+n]) is not in the PC; name the parameter or "
                  "variable instead");
    return op;
}

// --- Statements ---

std::vector<std::string> split_operands(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    char quote = 0;
    for (char c : s) {
        if (quote) {
            cur += c;
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') quote = c;
        if (c == '[' || c == '(') ++depth;
        if (c == ']' || c == ')') --depth;
        if (c == ',' && depth == 0) {
            out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.empty() || !out.empty()) out.push_back(cur);
    return out;
}

// The statement without its labels; the labels into `labels`.
std::string strip_labels(const std::string& text, std::vector<std::string>* labels) {
    std::string s = text;
    for (;;) {
        size_t i = 0;
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        size_t j = i;
        while (j < s.size() && ident_char(s[j])) ++j;
        if (j == i || !ident_start(s[i])) return s.substr(i);
        size_t k = j;
        while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
        if (k < s.size() && s[k] == ':' && (k + 1 >= s.size() || s[k + 1] != ':')) {
            const std::string name = s.substr(i, j - i);
            const std::string low = lower(name);
            if (sreg_of(low) >= 0) return s.substr(i);  // es: movsb
            if (labels) labels->push_back(name);
            s = s.substr(k + 1);
            continue;
        }
        return s.substr(i);
    }
}

}  // namespace

std::vector<std::string> asm_statement_labels(const std::string& text) {
    std::vector<std::string> labels;
    strip_labels(text, &labels);
    return labels;
}

bool asm_is_mnemonic(const std::string& word) {
    const std::string m = lower(word);
    static const std::set<std::string> others = {
        "mov", "xchg", "inc", "dec", "test", "push", "pop", "lea", "les", "lds", "bound", "enter", "int", "in", "out",
        "ret", "retn", "aam", "aad", "db", "dw", "dd", "rep", "repe", "repz", "repne", "repnz", "movs", "cmps", "stos",
        "lods", "scas", "ins", "outs"};
    return others.count(m) || simple_codes().count(m) || alu_codes().count(m) || shift_codes().count(m) ||
           group3_codes().count(m) || is_jump(m);
}

std::vector<std::string> asm_statement_targets(const std::string& text) {
    const std::string rest = strip_labels(text, nullptr);
    size_t i = 0;
    while (i < rest.size() && ident_char(rest[i])) ++i;
    const std::string m = lower(rest.substr(0, i));
    if (!is_jump(m)) return {};
    std::vector<std::string> out;
    try {
        for (const Token& t : tokenize(rest.substr(i)))
            if (t.kind == Tok::ident) {
                const std::string l = lower(t.text);
                if (l != "short" && l != "near" && l != "far" && l != "ptr") out.push_back(t.text);
            }
    } catch (const Bad&) {
    }
    return out;
}

namespace {

Insn Assembler::parse(const AsmStatement& s) {
    expansions = 0;
    Insn in;
    in.line = s.line;
    in.text = s.text;
    std::string rest = strip_labels(s.text, &in.labels);
    for (;;) {
        size_t i = 0;
        while (i < rest.size() && std::isspace(static_cast<unsigned char>(rest[i]))) ++i;
        size_t j = i;
        while (j < rest.size() && ident_char(rest[j])) ++j;
        const std::string m = lower(rest.substr(i, j - i));
        size_t k = j;
        while (k < rest.size() && std::isspace(static_cast<unsigned char>(rest[k]))) ++k;
        if (sreg_of(m) >= 0 && k < rest.size() && rest[k] == ':') {  // es: movsb
            static const uint8_t seg_prefix[] = {0x26, 0x2E, 0x36, 0x3E};
            in.prefixes.push_back(seg_prefix[sreg_of(m)]);
            rest = rest.substr(k + 1);
            continue;
        }
        if (m == "rep" || m == "repe" || m == "repz") {
            in.prefixes.push_back(0xF3);
            rest = rest.substr(j);
            continue;
        }
        if (m == "repne" || m == "repnz") {
            in.prefixes.push_back(0xF2);
            rest = rest.substr(j);
            continue;
        }
        if (m == "lock") {
            in.prefixes.push_back(0xF0);
            rest = rest.substr(j);
            continue;
        }
        in.mnemonic = m;
        rest = rest.substr(j);
        break;
    }
    if (in.mnemonic.empty()) {
        if (!in.prefixes.empty()) throw Bad("a prefix without its instruction");
        return in;  // labels only
    }
    if (auto why = refused_reason(in.mnemonic)) throw Bad(in.mnemonic + ": " + *why + " cannot run on the PC's 8086");
    const std::vector<std::string> parts = split_operands(rest);
    if (in.mnemonic == "db" || in.mnemonic == "dw" || in.mnemonic == "dd") {
        for (const std::string& p : parts) in.raw_data.push_back(tokenize(p));
        return in;
    }
    for (const std::string& p : parts) {
        OperandParser op(tokenize(p), *this);
        in.ops.push_back(op.parse());
    }
    return in;
}

int Assembler::size_of_mem(const Operand& m, int other) const {
    if (m.size != 0) return m.size;
    if (other != 0) return other;
    if (m.binding >= 0) {
        for (size_t i = 0; i < sized_.size(); ++i)
            if (sized_[i] == size_t(m.binding)) return (variant_ >> i) & 1 ? 1 : 2;
    }
    return 0;
}

void Assembler::modrm_bytes(std::vector<uint8_t>& b, int reg, const Operand& rm) {
    if (rm.kind == Kind::reg8 || rm.kind == Kind::reg16) {
        b.push_back(uint8_t(0xC0 | (reg << 3) | rm.reg));
        return;
    }
    bool bx = false, bp = false, si = false, di = false;
    for (int r : rm.regs) {
        bx = bx || r == 3;
        bp = bp || r == 5;
        si = si || r == 6;
        di = di || r == 7;
    }
    int code;
    if (bx && si) code = 0;
    else if (bx && di) code = 1;
    else if (bp && si) code = 2;
    else if (bp && di) code = 3;
    else if (si) code = 4;
    else if (di) code = 5;
    else if (bp) code = 6;
    else if (bx) code = 7;
    else code = -1;
    const Num d = rm.value;
    if (code < 0) {  // direct
        if (d < -32768 || d > 65535) throw Bad("an address beyond 64 KiB");
        b.push_back(uint8_t((reg << 3) | 6));
        b.push_back(uint8_t(d));
        b.push_back(uint8_t(d >> 8));
        return;
    }
    if (d == 0 && code != 6) {
        b.push_back(uint8_t((reg << 3) | code));
    } else if (d >= -128 && d <= 127) {
        b.push_back(uint8_t(0x40 | (reg << 3) | code));
        b.push_back(uint8_t(d));
    } else {
        if (d < -32768 || d > 65535) throw Bad("a displacement beyond 64 KiB");
        b.push_back(uint8_t(0x80 | (reg << 3) | code));
        b.push_back(uint8_t(d));
        b.push_back(uint8_t(d >> 8));
    }
}

void Assembler::emit(std::vector<Piece>& out, const Insn& in, std::vector<uint8_t> opcode, int reg, const Operand* rm,
                     std::vector<uint8_t> imm, int imm_patch_binding, int imm_patch_what) {
    Piece p;
    p.labels = in.labels;
    for (uint8_t x : in.prefixes) p.bytes.push_back(x);
    if (rm && rm->kind == Kind::mem) {
        if (rm->seg >= 0) {
            static const uint8_t seg_prefix[] = {0x26, 0x2E, 0x36, 0x3E};
            p.bytes.push_back(seg_prefix[rm->seg]);
        }
        if (rm->binding >= 0) {
            p.bytes.push_back(0xF1);
            p.bytes.push_back(uint8_t(rm->binding));
        }
    }
    for (uint8_t x : opcode) p.bytes.push_back(x);
    if (rm) modrm_bytes(p.bytes, reg, *rm);
    if (imm_patch_binding >= 0) {
        p.binding_patch_at = int(p.bytes.size());
        p.patch_binding = imm_patch_binding;
        p.patch_what = imm_patch_what;
    }
    for (uint8_t x : imm) p.bytes.push_back(x);
    out.push_back(std::move(p));
}

std::vector<uint8_t> imm8(Num v) {
    if (v < -128 || v > 255) throw Bad("the number " + std::to_string(v) + " does not fit a byte");
    return {uint8_t(v)};
}
std::vector<uint8_t> imm16(Num v) {
    if (v < -32768 || v > 65535) throw Bad("the number " + std::to_string(v) + " does not fit a word");
    return {uint8_t(v), uint8_t(v >> 8)};
}
bool fits8s(Num v) { return v >= -128 && v <= 127; }

void Assembler::encode(const Insn& in, std::vector<Piece>& out) {
    const std::string& m = in.mnemonic;
    const auto& ops = in.ops;
    auto need = [&](size_t n) {
        if (ops.size() != n)
            throw Bad(m + " takes " + std::to_string(n) + " operand" + (n == 1 ? "" : "s") + ", not " +
                      std::to_string(ops.size()));
    };
    auto is_rm = [](const Operand& o) { return o.kind == Kind::reg8 || o.kind == Kind::reg16 || o.kind == Kind::mem; };
    auto width = [&](const Operand& o, int other) -> int {
        if (o.kind == Kind::reg8) return 1;
        if (o.kind == Kind::reg16 || o.kind == Kind::sreg) return 2;
        if (o.kind == Kind::mem) return size_of_mem(o, other);
        return other;
    };
    auto sized = [&](const Operand& a, const Operand& b) -> int {
        int wa = (a.kind == Kind::imm) ? 0 : width(a, 0);
        int wb = (b.kind == Kind::imm) ? 0 : width(b, 0);
        if (a.kind == Kind::mem && a.size == 0 && wb) wa = wb;
        if (b.kind == Kind::mem && b.size == 0 && wa) wb = wa;
        if (wa && wb && wa != wb) throw Bad("the operands differ in size");
        int w = wa ? wa : wb;
        if (w == 0) {
            if (a.kind == Kind::mem) w = size_of_mem(a, 0);
            if (w == 0) throw Bad("the operand's size is not known: write byte ptr or word ptr");
        }
        if (w == 4) throw Bad("a 32-bit operand (dword) here");
        return w;
    };
    auto imm_of = [&](const Operand& o, int w) { return w == 1 ? imm8(o.value) : imm16(o.value); };
    auto patch_imm = [&](const Operand& o, int w) -> std::pair<int, int> {
        if (o.kind == Kind::imm && o.patch >= 0) {
            if (w != 2) throw Bad("offset or seg into a byte");
            bindings_[size_t(o.binding)].staged = true;
            return {o.binding, o.patch};
        }
        return {-1, 0};
    };

    if (m.empty()) {  // labels alone
        Piece p;
        p.labels = in.labels;
        out.push_back(std::move(p));
        return;
    }
    if (m == "db" || m == "dw" || m == "dd") {
        const int w = m == "db" ? 1 : m == "dw" ? 2 : 4;
        Piece p;
        p.labels = in.labels;
        for (const auto& toks : in.raw_data) {
            // N dup (value), N dup (?): N copies.
            size_t dup = 0;
            while (dup < toks.size() && !(toks[dup].kind == Tok::ident && lower(toks[dup].text) == "dup")) ++dup;
            if (dup < toks.size()) {
                OperandParser count_parser(std::vector<Token>(toks.begin(), toks.begin() + Num(dup)), *this);
                const Operand count = count_parser.parse();
                if (count.kind != Kind::imm || count.patch >= 0 || count.value < 0 || count.value > 0xFFF0)
                    throw Bad("dup takes a count");
                std::vector<Token> item(toks.begin() + Num(dup) + 1, toks.end());
                if (item.size() < 3 || item.front().text != "(" || item.back().text != ")") throw Bad("dup (value)");
                item = std::vector<Token>(item.begin() + 1, item.end() - 1);
                Num value = 0;
                if (!(item.size() == 1 && item[0].kind == Tok::ident && item[0].text == "?")) {
                    OperandParser value_parser(item, *this);
                    const Operand v = value_parser.parse();
                    if (v.kind != Kind::imm || v.patch >= 0) throw Bad(m + " takes numbers and strings");
                    value = v.value;
                    if (w == 1) imm8(value);
                    if (w == 2) imm16(value);
                }
                for (Num k = 0; k < count.value; ++k)
                    for (int i = 0; i < w; ++i) p.bytes.push_back(uint8_t(value >> (8 * i)));
                continue;
            }
            if (toks.size() == 1 && toks[0].kind == Tok::ident && toks[0].text == "?") {
                for (int i = 0; i < w; ++i) p.bytes.push_back(0);
                continue;
            }
            if (toks.size() == 1 && toks[0].kind == Tok::str && w == 1) {
                for (char c : toks[0].text) p.bytes.push_back(uint8_t(c));
                continue;
            }
            OperandParser op(toks, *this);
            const Operand o = op.parse();
            if (o.kind != Kind::imm || o.patch >= 0) throw Bad(m + " takes numbers and strings");
            if (w == 1) imm8(o.value);
            if (w == 2) imm16(o.value);
            if (w == 4 && (o.value < -2147483648LL || o.value > 4294967295LL)) throw Bad("a number beyond 32 bits");
            for (int i = 0; i < w; ++i) p.bytes.push_back(uint8_t(o.value >> (8 * i)));
        }
        out.push_back(std::move(p));
        return;
    }
    if (auto it = simple_codes().find(m); it != simple_codes().end()) {
        need(0);
        emit(out, in, {it->second}, 0, nullptr, {});
        return;
    }
    if (m == "movs" || m == "cmps" || m == "stos" || m == "lods" || m == "scas" || m == "ins" || m == "outs") {
        // The string instructions with operands: their size, and a source segment.
        int w = 0;
        Insn copy = in;
        for (const Operand& o : ops) {
            if (o.kind == Kind::mem) {
                if (o.size) w = o.size;
                if (o.seg >= 0 && o.seg != 0) {
                    static const uint8_t seg_prefix[] = {0x26, 0x2E, 0x36, 0x3E};
                    copy.prefixes.push_back(seg_prefix[o.seg]);
                }
            } else if (o.kind == Kind::reg8) {
                w = 1;
            } else if (o.kind == Kind::reg16 && o.reg == 0) {
                w = 2;
            }
        }
        if (w != 1 && w != 2) throw Bad(m + ": say byte ptr or word ptr");
        static const std::map<std::string, uint8_t> base = {{"movs", 0xA4}, {"cmps", 0xA6}, {"stos", 0xAA},
                                                            {"lods", 0xAC}, {"scas", 0xAE}, {"ins", 0x6C},
                                                            {"outs", 0x6E}};
        emit(out, copy, {uint8_t(base.at(m) + (w == 2 ? 1 : 0))}, 0, nullptr, {});
        return;
    }
    if (m == "aam" || m == "aad") {
        Num base = 10;
        if (ops.size() == 1 && ops[0].kind == Kind::imm) base = ops[0].value;
        else if (!ops.empty()) throw Bad(m + " takes a number or nothing");
        emit(out, in, {uint8_t(m == "aam" ? 0xD4 : 0xD5)}, 0, nullptr, imm8(base));
        return;
    }
    if (auto it = alu_codes().find(m); it != alu_codes().end()) {
        need(2);
        const int op = it->second;
        const Operand &a = ops[0], &b = ops[1];
        if (!is_rm(a)) throw Bad(m + ": the first operand must be a register or memory");
        const int w = sized(a, b);
        if (b.kind == Kind::imm) {
            auto [pb, pw] = patch_imm(b, w);
            if (a.kind == (w == 1 ? Kind::reg8 : Kind::reg16) && a.reg == 0 && pb < 0 &&
                !(w == 2 && fits8s(b.value))) {
                emit(out, in, {uint8_t(op * 8 + (w == 1 ? 4 : 5))}, 0, nullptr, imm_of(b, w));
            } else if (w == 2 && pb < 0 && fits8s(b.value)) {
                emit(out, in, {0x83}, op, &a, imm8(b.value));
            } else {
                emit(out, in, {uint8_t(w == 1 ? 0x80 : 0x81)}, op, &a, imm_of(b, w), pb, pw);
            }
            return;
        }
        if (b.kind == Kind::reg8 || b.kind == Kind::reg16) {
            emit(out, in, {uint8_t(op * 8 + (w == 1 ? 0 : 1))}, b.reg, &a, {});
            return;
        }
        if (b.kind == Kind::mem && (a.kind == Kind::reg8 || a.kind == Kind::reg16)) {
            emit(out, in, {uint8_t(op * 8 + (w == 1 ? 2 : 3))}, a.reg, &b, {});
            return;
        }
        throw Bad(m + ": these operands have no encoding");
    }
    if (m == "test") {
        need(2);
        const Operand *a = &ops[0], *b = &ops[1];
        if (a->kind == Kind::imm) std::swap(a, b);
        const int w = sized(*a, *b);
        if (b->kind == Kind::imm) {
            if (a->kind != Kind::mem && a->reg == 0) emit(out, in, {uint8_t(w == 1 ? 0xA8 : 0xA9)}, 0, nullptr, imm_of(*b, w));
            else emit(out, in, {uint8_t(w == 1 ? 0xF6 : 0xF7)}, 0, a, imm_of(*b, w));
            return;
        }
        if (b->kind == Kind::mem) std::swap(a, b);
        if (b->kind != Kind::reg8 && b->kind != Kind::reg16) throw Bad("test: these operands have no encoding");
        emit(out, in, {uint8_t(w == 1 ? 0x84 : 0x85)}, b->reg, a, {});
        return;
    }
    if (m == "mov") {
        need(2);
        const Operand &a = ops[0], &b = ops[1];
        if (a.kind == Kind::sreg || b.kind == Kind::sreg) {
            if (a.kind == Kind::sreg && b.kind == Kind::sreg) throw Bad("mov between segment registers");
            if (a.kind == Kind::sreg) {
                if (a.reg == 1) throw Bad("mov cs: a jump the 8086 cannot make here");
                if (b.kind == Kind::imm) throw Bad("mov of a number into a segment register: go through a general register");
                if (b.kind == Kind::mem && b.size == 1) throw Bad("a segment register takes a word");
                if (b.kind == Kind::reg8) throw Bad("a segment register takes a word");
                emit(out, in, {0x8E}, a.reg, &b, {});
            } else {
                if (a.kind == Kind::reg8 || (a.kind == Kind::mem && a.size == 1)) throw Bad("a segment register is a word");
                if (a.kind == Kind::imm) throw Bad("mov into a number");
                emit(out, in, {0x8C}, b.reg, &a, {});
            }
            return;
        }
        if (!is_rm(a)) throw Bad("mov: the first operand must be a register or memory");
        const int w = sized(a, b);
        if (b.kind == Kind::imm) {
            auto [pb, pw] = patch_imm(b, w);
            if (a.kind == Kind::reg8 || a.kind == Kind::reg16) {
                emit(out, in, {uint8_t((w == 1 ? 0xB0 : 0xB8) + a.reg)}, 0, nullptr, imm_of(b, w), pb, pw);
            } else {
                emit(out, in, {uint8_t(w == 1 ? 0xC6 : 0xC7)}, 0, &a, imm_of(b, w), pb, pw);
            }
            return;
        }
        if (b.kind == Kind::reg8 || b.kind == Kind::reg16) {
            emit(out, in, {uint8_t(w == 1 ? 0x88 : 0x89)}, b.reg, &a, {});
            return;
        }
        if (b.kind == Kind::mem && (a.kind == Kind::reg8 || a.kind == Kind::reg16)) {
            emit(out, in, {uint8_t(w == 1 ? 0x8A : 0x8B)}, a.reg, &b, {});
            return;
        }
        throw Bad("mov from memory to memory");
    }
    if (m == "xchg") {
        need(2);
        const Operand *a = &ops[0], *b = &ops[1];
        const int w = sized(*a, *b);
        if (a->kind == Kind::mem) std::swap(a, b);
        if (a->kind != Kind::reg8 && a->kind != Kind::reg16) throw Bad("xchg needs a register");
        if (w == 2 && b->kind == Kind::reg16 && (a->reg == 0 || b->reg == 0)) {
            emit(out, in, {uint8_t(0x90 + (a->reg == 0 ? b->reg : a->reg))}, 0, nullptr, {});
            return;
        }
        emit(out, in, {uint8_t(w == 1 ? 0x86 : 0x87)}, a->reg, b, {});
        return;
    }
    if (m == "inc" || m == "dec") {
        need(1);
        const Operand& a = ops[0];
        if (a.kind == Kind::reg16) {
            emit(out, in, {uint8_t((m == "inc" ? 0x40 : 0x48) + a.reg)}, 0, nullptr, {});
            return;
        }
        if (!is_rm(a)) throw Bad(m + " of something that is not a register or memory");
        const int w = a.kind == Kind::reg8 ? 1 : size_of_mem(a, 0);
        if (w != 1 && w != 2) throw Bad("the operand's size is not known: write byte ptr or word ptr");
        emit(out, in, {uint8_t(w == 1 ? 0xFE : 0xFF)}, m == "inc" ? 0 : 1, &a, {});
        return;
    }
    if (m == "imul" && ops.size() >= 2) {
        // imul r16, r/m16, imm and imul r16, imm (80186).
        const Operand& d = ops[0];
        const Operand& s = ops.size() == 3 ? ops[1] : ops[0];
        const Operand& k = ops.back();
        if (d.kind != Kind::reg16 || k.kind != Kind::imm || (s.kind != Kind::reg16 && s.kind != Kind::mem))
            throw Bad("imul with two or three operands takes a word register, a register or memory, and a number");
        if (fits8s(k.value)) emit(out, in, {0x6B}, d.reg, &s, imm8(k.value));
        else emit(out, in, {0x69}, d.reg, &s, imm16(k.value));
        return;
    }
    if (auto it = group3_codes().find(m); it != group3_codes().end()) {
        need(1);
        const Operand& a = ops[0];
        if (!is_rm(a)) throw Bad(m + " of something that is not a register or memory");
        const int w = a.kind == Kind::reg8 ? 1 : a.kind == Kind::reg16 ? 2 : size_of_mem(a, 0);
        if (w != 1 && w != 2) throw Bad("the operand's size is not known: write byte ptr or word ptr");
        emit(out, in, {uint8_t(w == 1 ? 0xF6 : 0xF7)}, it->second, &a, {});
        return;
    }
    if (auto it = shift_codes().find(m); it != shift_codes().end()) {
        if (ops.size() != 1 && ops.size() != 2) throw Bad(m + " takes an operand and a count");
        const Operand& a = ops[0];
        if (!is_rm(a)) throw Bad(m + " of something that is not a register or memory");
        const int w = a.kind == Kind::reg8 ? 1 : a.kind == Kind::reg16 ? 2 : size_of_mem(a, 0);
        if (w != 1 && w != 2) throw Bad("the operand's size is not known: write byte ptr or word ptr");
        const uint8_t base = w == 1 ? 0 : 1;
        if (ops.size() == 1 || (ops[1].kind == Kind::imm && ops[1].value == 1)) {
            emit(out, in, {uint8_t(0xD0 + base)}, it->second, &a, {});
        } else if (ops[1].kind == Kind::reg8 && ops[1].reg == 1) {
            emit(out, in, {uint8_t(0xD2 + base)}, it->second, &a, {});
        } else if (ops[1].kind == Kind::imm) {
            emit(out, in, {uint8_t(0xC0 + base)}, it->second, &a, imm8(ops[1].value));
        } else {
            throw Bad(m + ": the count is 1, CL or a number");
        }
        return;
    }
    if (m == "push" || m == "pop") {
        need(1);
        const Operand& a = ops[0];
        const bool push = m == "push";
        if (a.kind == Kind::reg16) {
            emit(out, in, {uint8_t((push ? 0x50 : 0x58) + a.reg)}, 0, nullptr, {});
        } else if (a.kind == Kind::sreg) {
            if (!push && a.reg == 1) throw Bad("pop cs: a jump the 8086 cannot make here");
            emit(out, in, {uint8_t(a.reg * 8 + (push ? 0x06 : 0x07))}, 0, nullptr, {});
        } else if (a.kind == Kind::mem) {
            if (a.size == 1) throw Bad(m + " of a byte");
            emit(out, in, {uint8_t(push ? 0xFF : 0x8F)}, push ? 6 : 0, &a, {});
        } else if (a.kind == Kind::imm && push) {
            auto [pb, pw] = patch_imm(a, 2);
            if (pb < 0 && fits8s(a.value)) emit(out, in, {0x6A}, 0, nullptr, imm8(a.value));
            else emit(out, in, {0x68}, 0, nullptr, imm16(a.value), pb, pw);
        } else {
            throw Bad(m + " of a byte register or a number");
        }
        return;
    }
    if (m == "lea") {
        need(2);
        if (ops[0].kind != Kind::reg16 || ops[1].kind != Kind::mem) throw Bad("lea takes a word register and an address");
        const Operand& b = ops[1];
        if (b.binding >= 0) {
            // The PC address of a C variable: what `mov reg, offset x` gives.
            if (!b.regs.empty()) throw Bad("lea of a C variable with registers in the address");
            bindings_[size_t(b.binding)].staged = true;
            emit(out, in, {uint8_t(0xB8 + ops[0].reg)}, 0, nullptr, imm16(b.value), b.binding, 0);
            return;
        }
        emit(out, in, {0x8D}, ops[0].reg, &b, {});
        return;
    }
    if (m == "les" || m == "lds") {
        need(2);
        if (ops[0].kind != Kind::reg16 || ops[1].kind != Kind::mem) throw Bad(m + " takes a word register and a far pointer in memory");
        if (ops[1].binding >= 0) bindings_[size_t(ops[1].binding)].far_pointer = true;
        emit(out, in, {uint8_t(m == "les" ? 0xC4 : 0xC5)}, ops[0].reg, &ops[1], {});
        return;
    }
    if (m == "bound") {
        need(2);
        if (ops[0].kind != Kind::reg16 || ops[1].kind != Kind::mem) throw Bad("bound takes a word register and memory");
        emit(out, in, {0x62}, ops[0].reg, &ops[1], {});
        return;
    }
    if (m == "enter") {
        need(2);
        if (ops[0].kind != Kind::imm || ops[1].kind != Kind::imm) throw Bad("enter takes two numbers");
        std::vector<uint8_t> imm = imm16(ops[0].value);
        imm.push_back(imm8(ops[1].value)[0]);
        emit(out, in, {0xC8}, 0, nullptr, imm);
        return;
    }
    if (m == "int") {
        need(1);
        if (ops[0].kind != Kind::imm) throw Bad("int takes a number");
        if (ops[0].value == 3) emit(out, in, {0xCC}, 0, nullptr, {});
        else emit(out, in, {0xCD}, 0, nullptr, imm8(ops[0].value));
        return;
    }
    if (m == "in" || m == "out") {
        need(2);
        const Operand& acc = m == "in" ? ops[0] : ops[1];
        const Operand& port = m == "in" ? ops[1] : ops[0];
        if (!((acc.kind == Kind::reg8 || acc.kind == Kind::reg16) && acc.reg == 0)) throw Bad(m + " goes through AL or AX");
        const uint8_t w = acc.kind == Kind::reg16 ? 1 : 0;
        if (port.kind == Kind::reg16 && port.reg == 2) {
            emit(out, in, {uint8_t((m == "in" ? 0xEC : 0xEE) + w)}, 0, nullptr, {});
        } else if (port.kind == Kind::imm) {
            if (port.value < 0 || port.value > 255) throw Bad("a port above FFh: put it in DX");
            emit(out, in, {uint8_t((m == "in" ? 0xE4 : 0xE6) + w)}, 0, nullptr, imm8(port.value));
        } else {
            throw Bad(m + ": the port is a number or DX");
        }
        return;
    }
    if (m == "ret" || m == "retn") {
        if (ops.empty()) emit(out, in, {0xC3}, 0, nullptr, {});
        else if (ops.size() == 1 && ops[0].kind == Kind::imm) emit(out, in, {0xC2}, 0, nullptr, imm16(ops[0].value));
        else throw Bad("ret takes a number or nothing");
        return;
    }
    if (is_jump(m)) {
        need(1);
        const Operand& t = ops[0];
        if (t.far) throw Bad(m + " far: the program's code has no address in the PC");
        if (t.kind != Kind::label) {
            if (t.kind == Kind::mem && t.binding >= 0)
                throw Bad(m + " " + bindings_[size_t(t.binding)].expr +
                          ": a jump or call into the program's code (not a label of this function)");
            throw Bad(m + " through a register or memory: only jumps to labels of the function can run");
        }
        Piece p;
        p.labels = in.labels;
        for (uint8_t x : in.prefixes) p.bytes.push_back(x);
        p.target = t.label;
        p.dollar = t.value;
        if (m == "jmp") p.jump = Piece::Jump::jmp;
        else if (m == "call") p.jump = Piece::Jump::call;
        else if (jcc_codes().count(m)) {
            p.jump = Piece::Jump::jcc;
            p.cc = jcc_codes().at(m);
        } else {
            p.jump = Piece::Jump::loop;
            p.cc = loop_codes().at(m);
        }
        out.push_back(std::move(p));
        return;
    }
    throw Bad("the instruction " + m + " is not one the PC's 8086 runs");
}

// Bytes of a jump piece in its current form, with rel the displacement
// from the end of the piece (internal jumps) or the exit code (external).
std::vector<uint8_t> jump_bytes(const Piece& p, Num rel) {
    std::vector<uint8_t> b = p.bytes;
    auto add16 = [&](Num v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    if (!p.internal) {
        // An exit: F1 FF code; a conditional one skips it when not taken.
        const Num code = p.exit_code;
        switch (p.jump) {
            case Piece::Jump::jmp: break;
            case Piece::Jump::jcc: b.push_back(uint8_t(0x70 + (p.cc ^ 1))); b.push_back(4); break;
            case Piece::Jump::loop: b.push_back(p.cc); b.push_back(2); b.push_back(0xEB); b.push_back(4); break;
            default: break;
        }
        b.push_back(0xF1);
        b.push_back(0xFF);
        add16(code);
        return b;
    }
    switch (p.jump) {
        case Piece::Jump::jmp:
            if (p.form == 0) { b.push_back(0xEB); b.push_back(uint8_t(rel)); }
            else { b.push_back(0xE9); add16(rel); }
            break;
        case Piece::Jump::call: b.push_back(0xE8); add16(rel); break;
        case Piece::Jump::jcc:
            if (p.form == 0) { b.push_back(uint8_t(0x70 + p.cc)); b.push_back(uint8_t(rel)); }
            else { b.push_back(uint8_t(0x70 + (p.cc ^ 1))); b.push_back(3); b.push_back(0xE9); add16(rel); }
            break;
        default:  // loop family
            if (p.form == 0) { b.push_back(p.cc); b.push_back(uint8_t(rel)); }
            else { b.push_back(p.cc); b.push_back(2); b.push_back(0xEB); b.push_back(3); b.push_back(0xE9); add16(rel); }
            break;
    }
    return b;
}

size_t jump_size(const Piece& p) { return jump_bytes(p, 0).size(); }

std::vector<uint8_t> Assembler::layout(std::vector<Piece>& pieces) {
    std::map<std::string, size_t> where;
    std::vector<size_t> at(pieces.size() + 1);
    for (int round = 0; round < 64; ++round) {
        size_t pos = 0;
        where.clear();
        for (size_t i = 0; i < pieces.size(); ++i) {
            for (const std::string& l : pieces[i].labels) where[l] = pos;
            at[i] = pos;
            pos += pieces[i].jump == Piece::Jump::none ? pieces[i].bytes.size() : jump_size(pieces[i]);
        }
        at[pieces.size()] = pos;
        bool changed = false;
        for (size_t i = 0; i < pieces.size(); ++i) {
            Piece& p = pieces[i];
            if (p.jump == Piece::Jump::none || !p.internal || p.form == 1) continue;
            if (p.jump == Piece::Jump::call) continue;
            const Num to = p.target == "$" ? Num(at[i]) + p.dollar : Num(where[p.target]);
            const Num rel = to - Num(at[i] + jump_size(p));
            if (rel < -128 || rel > 127) {
                p.form = 1;
                changed = true;
            }
        }
        if (!changed) break;
    }
    std::vector<uint8_t> code;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (p.jump == Piece::Jump::none) {
            for (uint8_t b : p.bytes) code.push_back(b);
            continue;
        }
        const Num to = p.target == "$" ? Num(at[i]) + p.dollar : Num(where[p.target]);
        const Num rel = p.internal ? to - Num(at[i] + jump_size(p)) : 0;
        for (uint8_t b : jump_bytes(p, rel)) code.push_back(b);
    }
    if (code.size() > 0xFFF0) throw Bad("the block is larger than 64 KiB");
    return code;
}

AsmAssembled Assembler::run(const std::vector<AsmStatement>& statements, std::vector<AsmError>& errors) {
    AsmAssembled result;
    // Labels of the block first, so that operands know them.
    for (const AsmStatement& s : statements)
        for (const std::string& l : asm_statement_labels(s.text)) local_labels_.insert(l);
    for (const AsmStatement& s : statements) {
        try {
            insns_.push_back(parse(s));
        } catch (const Bad& b) {
            errors.push_back({s.line, "`" + s.text + "`: " + b.what()});
        }
    }
    if (!errors.empty()) return result;
    // Operands whose size is the variable's own.
    for (const Insn& in : insns_) {
        bool has_sized_operand = false;
        for (const Operand& o : in.ops)
            if (o.kind == Kind::reg8 || o.kind == Kind::reg16 || o.kind == Kind::sreg || (o.kind == Kind::mem && o.size))
                has_sized_operand = true;
        static const std::set<std::string> word_only = {"push", "pop", "les", "lds", "lea", "bound", "jmp", "call"};
        if (has_sized_operand || word_only.count(in.mnemonic)) continue;
        for (const Operand& o : in.ops)
            if (o.kind == Kind::mem && o.size == 0 && o.binding >= 0 &&
                std::find(sized_.begin(), sized_.end(), size_t(o.binding)) == sized_.end()) {
                sized_.push_back(size_t(o.binding));
                bindings_[size_t(o.binding)].sized_by_type = true;
            }
    }
    if (sized_.size() > 4) {
        errors.push_back({statements.front().line,
                          "more than 4 C variables whose operand size is their type's: write byte ptr or word ptr"});
        return result;
    }
    // Exits: labels jumped to that the block does not hold.
    for (size_t variant = 0; variant < (size_t(1) << sized_.size()); ++variant) {
        variant_ = unsigned(variant);
        std::vector<Piece> pieces;
        bool failed = false;
        for (const Insn& in : insns_) {
            try {
                encode(in, pieces);
            } catch (const Bad& b) {
                if (variant == 0) errors.push_back({in.line, "`" + in.text + "`: " + b.what()});
                else if (!failed) result.refused.push_back({variant, "`" + in.text + "`: " + b.what()});
                failed = true;
            }
        }
        if (failed && variant == 0) return result;
        if (failed) {
            result.variants.emplace_back();
            continue;
        }
        for (Piece& p : pieces) {
            if (p.jump == Piece::Jump::none) continue;
            p.internal = p.target == "$" || local_labels_.count(p.target) != 0;
            if (!p.internal) {
                if (p.jump == Piece::Jump::call) {
                    errors.push_back({statements.front().line, "call " + p.target + ": a call to a label outside the block"});
                    return result;
                }
                auto it = exit_of_.find(p.target);
                if (it == exit_of_.end()) {
                    exits_.push_back(p.target);
                    it = exit_of_.emplace(p.target, int(exits_.size())).first;
                }
                p.exit_code = it->second;
            }
        }
        std::vector<uint8_t> code;
        try {
            code = layout(pieces);
        } catch (const Bad& b) {
            errors.push_back({statements.front().line, b.what()});
            return result;
        }
        // Entries, patches.
        std::map<std::string, size_t> where;
        std::vector<std::array<uint16_t, 3>> patches;
        size_t pos = 0;
        for (const Piece& p : pieces) {
            for (const std::string& l : p.labels) where[l] = pos;
            if (p.binding_patch_at >= 0)
                patches.push_back({uint16_t(pos + size_t(p.binding_patch_at)), uint16_t(p.patch_binding), uint16_t(p.patch_what)});
            pos += p.jump == Piece::Jump::none ? p.bytes.size() : jump_size(p);
        }
        std::vector<uint8_t> blob;
        auto w16 = [&](size_t v) {
            blob.push_back(uint8_t(v));
            blob.push_back(uint8_t(v >> 8));
        };
        w16(code.size());
        w16(ctx_.entry_labels.size());
        w16(patches.size());
        if (variant == 0) result.entries.assign(ctx_.entry_labels.begin(), ctx_.entry_labels.end());
        for (const std::string& l : ctx_.entry_labels) w16(where.at(l));
        for (const auto& p : patches)
            for (uint16_t v : p) w16(v);
        blob.insert(blob.end(), code.begin(), code.end());
        for (int i = 0; i < 8; ++i) blob.push_back(0);
        result.variants.push_back(std::move(blob));
    }
    result.bindings = bindings_;
    result.sized = sized_;
    result.exits = exits_;
    return result;
}

}  // namespace

AsmAssembled asm_assemble(const std::vector<AsmStatement>& statements, const AsmContext& context,
                          std::vector<AsmError>& errors) {
    Assembler a(context);
    return a.run(statements, errors);
}
