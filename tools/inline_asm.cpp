// Finding inline assembly in a source file and writing the C that runs it
// (see inline_asm.h). One pass reads the file as C's lexer does (comments,
// strings, character constants and preprocessor lines are no code), keeps
// the brace depth to know each function's body, and notes each function's
// C labels, gotos and asm statements; then each statement is assembled
// knowing every label of its function, and replaced.
#include "inline_asm.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "asm8086.h"

namespace {

bool id_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool id_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// One asm statement or block of the source.
struct Found {
    size_t begin = 0, end = 0;  // the text replaced: from the keyword to the end of the statement
    int line = 0;               // where the keyword is
    std::vector<AsmStatement> statements;
    size_t function = 0;
};

struct Function {
    std::set<std::string> c_labels;
    std::set<std::string> gotos;
    std::vector<size_t> registers;  // where the keyword `register` stands
};

class Scanner {
public:
    Scanner(const std::string& t) : t_(t) {}
    void run();
    std::vector<Found> found;
    std::vector<Function> functions;
    std::map<std::string, std::string> macros;
    std::vector<std::pair<int, std::string>> problems;

private:
    const std::string& t_;
    size_t i_ = 0;
    int line_ = 1;
    int depth_ = 0;
    std::string prev_;  // the last token of code: an identifier or a punctuator
    bool at_line_start_ = true;

    char at(size_t k) const { return k < t_.size() ? t_[k] : '\0'; }
    void advance() {
        if (t_[i_] == '\n') {
            ++line_;
            at_line_start_ = true;
        }
        ++i_;
    }
    void skip_quoted(char q);
    void preprocessor_line();
    void asm_statement(size_t keyword_at, const std::string& keyword);
    std::string read_block_text(bool ms, std::vector<AsmStatement>& out);
    void add_statement(std::vector<AsmStatement>& out, std::string text, int line);
};

void Scanner::skip_quoted(char q) {
    advance();
    while (i_ < t_.size() && t_[i_] != q && t_[i_] != '\n') {
        if (t_[i_] == '\\' && i_ + 1 < t_.size()) advance();
        advance();
    }
    if (i_ < t_.size() && t_[i_] == q) advance();
}

void Scanner::preprocessor_line() {
    const size_t start = i_;
    while (i_ < t_.size() && !(t_[i_] == '\n' && t_[i_ - 1] != '\\')) advance();
    // #define NAME text: an object-like macro an operand may name.
    std::string l = t_.substr(start, i_ - start);
    size_t k = l.find_first_not_of(" \t", 1);
    if (k != std::string::npos && l.compare(k, 6, "define") == 0) {
        k = l.find_first_not_of(" \t", k + 6);
        if (k == std::string::npos) return;
        size_t e = k;
        while (e < l.size() && id_char(l[e])) ++e;
        if (e == k || (e < l.size() && l[e] == '(')) return;
        std::string body = l.substr(e);
        const size_t c = body.find("/*");
        if (c != std::string::npos) body = body.substr(0, c);
        const size_t c2 = body.find("//");
        if (c2 != std::string::npos) body = body.substr(0, c2);
        const size_t b = body.find_first_not_of(" \t");
        if (b == std::string::npos) return;
        body = body.substr(b, body.find_last_not_of(" \t\\\r") - b + 1);
        macros[l.substr(k, e - k)] = body;
    }
}

void Scanner::add_statement(std::vector<AsmStatement>& out, std::string text, int line) {
    const size_t b = text.find_first_not_of(" \t\r");
    if (b == std::string::npos) return;
    text = text.substr(b, text.find_last_not_of(" \t\r") - b + 1);
    out.push_back({line, text});
}

// The statements of a { } block up to its closing brace (consumed): new
// lines separate them, and `;` too (Borland), or `;` starts a comment
// (Microsoft C). C comments are taken out.
std::string Scanner::read_block_text(bool ms, std::vector<AsmStatement>& out) {
    std::string cur;
    int cur_line = line_;
    char quote = 0;
    while (i_ < t_.size()) {
        const char c = t_[i_];
        if (quote) {
            cur += c;
            if (c == quote || c == '\n') quote = 0;
            advance();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            cur += c;
            advance();
            continue;
        }
        if (c == '}') {
            advance();
            add_statement(out, cur, cur_line);
            return "";
        }
        if (c == '/' && at(i_ + 1) == '*') {
            while (i_ < t_.size() && !(t_[i_] == '*' && at(i_ + 1) == '/')) advance();
            if (i_ < t_.size()) { advance(); advance(); }
            cur += ' ';
            continue;
        }
        if ((c == '/' && at(i_ + 1) == '/') || (ms && c == ';')) {
            while (i_ < t_.size() && t_[i_] != '\n') advance();
            continue;
        }
        if (c == '\n' || c == ';') {
            add_statement(out, cur, cur_line);
            cur.clear();
            advance();
            cur_line = line_;
            continue;
        }
        cur += c;
        advance();
    }
    problems.push_back({line_, "an asm block without its closing brace"});
    return "";
}

void Scanner::asm_statement(size_t keyword_at, const std::string& keyword) {
    const int line = line_;
    const bool ms = keyword != "asm";
    // GCC's own asm ( ... ) stays GCC's.
    size_t k = i_;
    while (k < t_.size() && (t_[k] == ' ' || t_[k] == '\t')) ++k;
    if (at(k) == '(' || t_.compare(k, 8, "volatile") == 0 || t_.compare(k, 12, "__volatile__") == 0) return;
    size_t n = k;
    while (n < t_.size() && std::isspace(static_cast<unsigned char>(t_[n]))) ++n;
    Found f;
    f.begin = keyword_at;
    f.line = line;
    f.function = functions.size() - 1;
    if (at(n) == '{') {
        while (i_ <= n) advance();
        read_block_text(ms, f.statements);
    } else {
        // A line: up to its end, a `;` (Turbo C: unless an instruction
        // follows on the line), a `}` or a comment; Microsoft C's also up to
        // the next _asm.
        std::string cur;
        for (;;) {
            const char c = at(i_);
            if (c == '\0' || c == '\n' || c == '}') break;
            if (c == '\'' || c == '"') {  // a character or string operand: ';' in it is no end
                cur += c;
                advance();
                while (i_ < t_.size() && t_[i_] != c && t_[i_] != '\n') {
                    cur += t_[i_];
                    advance();
                }
                if (at(i_) == c) {
                    cur += c;
                    advance();
                }
                continue;
            }
            if (c == '/' && (at(i_ + 1) == '/' || at(i_ + 1) == '*')) break;
            if (ms && c == ';') {
                while (i_ < t_.size() && t_[i_] != '\n') advance();
                break;
            }
            if (ms && (c == '_') && (t_.compare(i_, 5, "_asm ") == 0 || t_.compare(i_, 6, "__asm ") == 0 ||
                                     t_.compare(i_, 6, "__asm\t") == 0 || t_.compare(i_, 5, "_asm\t") == 0) &&
                !id_char(t_[i_ - 1]))
                break;
            if (!ms && c == ';') {
                advance();
                // Another instruction after the `;` on the same line belongs
                // to the statement (asm mov ax, 13h; int 10h).
                size_t w = i_;
                while (w < t_.size() && (t_[w] == ' ' || t_[w] == '\t')) ++w;
                size_t e = w;
                while (e < t_.size() && id_char(t_[e])) ++e;
                const std::string word = t_.substr(w, e - w);
                size_t after = e;
                while (after < t_.size() && (t_[after] == ' ' || t_[after] == '\t')) ++after;
                const bool instruction =
                    !word.empty() && word != "asm" && asm_is_mnemonic(word) &&
                    (word != "int" || std::isdigit(static_cast<unsigned char>(at(after)))) &&
                    std::string("=([.;,+-*/&|<>!:").find(at(after)) == std::string::npos;
                if (instruction) {
                    add_statement(f.statements, cur, line);
                    cur.clear();
                    continue;
                }
                break;
            }
            cur += c;
            advance();
        }
        add_statement(f.statements, cur, line);
    }
    f.end = i_;
    found.push_back(std::move(f));
    prev_ = ";";
}

void Scanner::run() {
    functions.push_back({});  // file scope
    while (i_ < t_.size()) {
        const char c = t_[i_];
        if (c == '\n' || c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            advance();
            continue;
        }
        if (c == '#' && at_line_start_) {
            preprocessor_line();
            continue;
        }
        at_line_start_ = false;
        if (c == '/' && at(i_ + 1) == '/') {
            while (i_ < t_.size() && t_[i_] != '\n') advance();
            continue;
        }
        if (c == '/' && at(i_ + 1) == '*') {
            advance();
            advance();
            while (i_ < t_.size() && !(t_[i_] == '*' && at(i_ + 1) == '/')) advance();
            if (i_ < t_.size()) { advance(); advance(); }
            continue;
        }
        if (c == '"' || c == '\'') {
            skip_quoted(c);
            prev_ = "\"";
            continue;
        }
        if (id_start(c)) {
            const size_t start = i_;
            while (i_ < t_.size() && id_char(t_[i_])) advance();
            const std::string word = t_.substr(start, i_ - start);
            if ((word == "asm" || word == "_asm" || word == "__asm") && depth_ > 0) {
                asm_statement(start, word);
                continue;
            }
            // A C label: an identifier at a statement's start followed by ':'.
            size_t k = i_;
            while (k < t_.size() && (t_[k] == ' ' || t_[k] == '\t')) ++k;
            if (depth_ > 0 && at(k) == ':' && at(k + 1) != ':' &&
                (prev_ == ";" || prev_ == "{" || prev_ == "}" || prev_ == ":") && word != "default" &&
                word != "public" && word != "private" && word != "protected") {
                functions.back().c_labels.insert(word);
            }
            if (prev_ == "goto") functions.back().gotos.insert(word);
            if (word == "register" && depth_ > 0) functions.back().registers.push_back(start);
            prev_ = word;
            continue;
        }
        if (c == '{') {
            if (depth_ == 0) functions.push_back({});
            ++depth_;
        } else if (c == '}') {
            if (depth_ > 0) --depth_;
        }
        prev_ = std::string(1, c);
        advance();
    }
}

// A label as C may name it: Borland's @@local labels get a C name.
std::string c_label(const std::string& l) {
    std::string out;
    for (char c : l) out += id_char(c) ? c : '_';
    if (out != l || (!out.empty() && std::isdigit(static_cast<unsigned char>(out[0])))) out = "quorvex_asm_" + out;
    return out;
}

// A C string literal of text.
std::string c_literal(const std::string& text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

std::string c_string(const std::vector<uint8_t>& bytes) {
    static const char* digits = "01234567";
    std::string s = "\"";
    for (uint8_t b : bytes) {
        s += '\\';
        s += digits[(b >> 6) & 7];
        s += digits[(b >> 3) & 7];
        s += digits[b & 7];
    }
    return s + "\"";
}

const char* const preamble_text =
    "#ifndef QUORVEX_ASM_PREAMBLE\n"
    "#define QUORVEX_ASM_PREAMBLE\n"
    "#ifdef __cplusplus\n"
    "extern \"C\"\n"
    "#endif\n"
    "int quorvex_asm_run(const char *quorvex_block, unsigned quorvex_entry, const char *quorvex_file,\n"
    "                    int quorvex_line, unsigned quorvex_count, ...);\n"
    "#ifdef __cplusplus\n"
    "template <class T> struct quorvex_asm_kind_of { enum { value = 0 }; };\n"
    "template <> struct quorvex_asm_kind_of<int> { enum { value = 1 }; };\n"
    "template <> struct quorvex_asm_kind_of<unsigned int> { enum { value = 2 }; };\n"
    "template <> struct quorvex_asm_kind_of<long> { enum { value = 3 }; };\n"
    "template <> struct quorvex_asm_kind_of<unsigned long> { enum { value = 4 }; };\n"
    "template <class T> struct quorvex_asm_kind_of<T *> { enum { value = 32 }; };\n"
    "template <class T> struct quorvex_asm_kind_of<const T> : quorvex_asm_kind_of<T> {};\n"
    "template <class T> struct quorvex_asm_kind_of<volatile T> : quorvex_asm_kind_of<T> {};\n"
    "template <class T> struct quorvex_asm_kind_of<const volatile T> : quorvex_asm_kind_of<T> {};\n"
    "#define QUORVEX_ASM_KIND(x) ((unsigned)quorvex_asm_kind_of<__typeof__(x)>::value)\n"
    "#define QUORVEX_ASM_REFUSE(c, m) static_assert(!(c), m)\n"
    "#else\n"
    "#define QUORVEX_ASM_KIND(x) ((unsigned)_Generic((x), int: 1, unsigned int: 2, long: 3, unsigned long: 4, "
    "default: 0) | (__builtin_classify_type(x) == 5 && "
    "__builtin_types_compatible_p(__typeof__(x), __typeof__(0 ? (x) : (x))) ? 32u : 0u))\n"
    "#define QUORVEX_ASM_REFUSE(c, m) _Static_assert(!(c), m)\n"
    "#endif\n"
    "#endif\n";

// The C that runs one assembled block.
std::string generate(const AsmAssembled& a, const std::map<std::string, std::string>& entry_names) {
    std::string s = "{ ";
    const bool entries = !a.entries.empty();
    if (entries) {
        s += "unsigned quorvex_asm_at; quorvex_asm_at = 0u; ";
        for (size_t i = 0; i < a.entries.size(); ++i)
            s += "if (0) { " + entry_names.at(a.entries[i]) + ": quorvex_asm_at = " + std::to_string(i + 1) + "u; } ";
    }
    // The block: one per combination of sizes of the variables sized by type.
    std::string block;
    std::function<std::string(size_t, size_t)> pick = [&](size_t bit, size_t variant) -> std::string {
        if (bit == a.sized.size()) return c_string(a.variants[variant]);
        const std::string& e = a.bindings[a.sized[bit]].expr;
        return "(sizeof(" + e + ") == 1 ? " + pick(bit + 1, variant | (size_t(1) << bit)) + " : " +
               pick(bit + 1, variant) + ")";
    };
    block = pick(0, 0);
    for (const auto& [variant, why] : a.refused) {
        std::string cond;
        for (size_t bit = 0; bit < a.sized.size(); ++bit)
            cond += std::string(cond.empty() ? "" : " && ") + "sizeof(" + a.bindings[a.sized[bit]].expr + ")" +
                    (((variant >> bit) & 1) ? " == 1" : " != 1");
        s += "QUORVEX_ASM_REFUSE(" + cond + ", " + c_literal("inline assembly with a one-byte variable: " + why) + "); ";
    }
    std::string call = "quorvex_asm_run(" + block + ", " + (entries ? "quorvex_asm_at" : "0u") +
                       ", __FILE__, __LINE__, " + std::to_string(a.bindings.size()) + "u";
    for (const AsmBinding& b : a.bindings) {
        std::string kind = "QUORVEX_ASM_KIND(" + b.expr + ")";
        if (b.staged) kind += " | 16u";
        call += ", (void *)&(" + b.expr + "), (unsigned)sizeof(" + b.expr + "), " + kind;
    }
    call += ")";
    if (a.exits.empty()) {
        s += "(void)" + call + "; }";
        return s;
    }
    s += "switch (" + call + ") { ";
    for (size_t i = 0; i < a.exits.size(); ++i)
        s += "case " + std::to_string(i + 1) + ": goto " + c_label(a.exits[i]) + "; ";
    s += "default: break; } }";
    return s;
}

}  // namespace

InlineAsmResult inline_asm_translate(const std::string& text, const std::string& file) {
    InlineAsmResult result;
    if (text.find("asm") == std::string::npos) {
        result.text = text;
        return result;
    }
    Scanner sc(text);
    sc.run();
    for (const auto& [line, message] : sc.problems) result.problems.push_back(file + ":" + std::to_string(line) + ": " + message);
    if (sc.found.empty()) {
        result.text = text;
        return result;
    }
    // Each function's labels: C's and those of its asm statements; and
    // which asm labels are jumped to from outside their own statement.
    std::map<size_t, std::set<std::string>> labels_of;
    std::map<size_t, std::map<std::string, std::set<size_t>>> jumped_from;  // function -> label -> statements
    for (size_t i = 0; i < sc.found.size(); ++i) {
        const Found& f = sc.found[i];
        auto& labels = labels_of[f.function];
        labels.insert(sc.functions[f.function].c_labels.begin(), sc.functions[f.function].c_labels.end());
        for (const AsmStatement& s : f.statements) {
            for (const std::string& l : asm_statement_labels(s.text)) labels.insert(l);
            for (const std::string& t : asm_statement_targets(s.text)) jumped_from[f.function][t].insert(i);
        }
    }
    // Functions whose asm statements set BP themselves: only there does an
    // address through BP mean the block's own frame.
    std::map<size_t, bool> frame_set;
    static const std::regex bp_written(R"((^|[\s:])(mov|lea|pop|xchg)\s+bp\b|\b(enter|popa)\b|,\s*bp\s*$)",
                                       std::regex::icase);
    for (const Found& f : sc.found)
        for (const AsmStatement& s : f.statements)
            if (std::regex_search(s.text, bp_written)) frame_set[f.function] = true;
    // A register variable that asm names is a variable with an address
    // here: `register` goes from every function with asm (GCC refuses the
    // address of a register variable, and C++17 the keyword).
    std::string source = text;
    for (const Found& f : sc.found)
        for (size_t at : sc.functions[f.function].registers) source.replace(at, 8, "        ");
    std::string out;
    size_t pos = 0;
    for (size_t i = 0; i < sc.found.size(); ++i) {
        const Found& f = sc.found[i];
        AsmContext ctx;
        ctx.function_labels = labels_of[f.function];
        ctx.macros = sc.macros;
        std::map<std::string, std::string> entry_names;
        for (const AsmStatement& s : f.statements)
            for (const std::string& l : asm_statement_labels(s.text)) {
                const auto& from = jumped_from[f.function][l];
                const bool outside = std::any_of(from.begin(), from.end(), [&](size_t j) { return j != i; }) ||
                                     sc.functions[f.function].gotos.count(l);
                if (outside) {
                    ctx.entry_labels.insert(l);
                    entry_names[l] = c_label(l);
                }
            }
        ctx.frame_set = frame_set[f.function];
        std::vector<AsmError> errors;
        const AsmAssembled a = asm_assemble(f.statements, ctx, errors);
        out += source.substr(pos, f.begin - pos);
        // The lines the statement took stay lines.
        const int lines = int(std::count(text.begin() + long(f.begin), text.begin() + long(f.end), '\n'));
        if (errors.empty()) {
            out += generate(a, entry_names) + std::string(size_t(lines), '\n');
        } else {
            // GCC refuses each statement where it is compiled (not in a
            // branch of #if that is left out), on the statement's line.
            for (int k = 0; k <= lines; ++k) {
                for (const AsmError& e : errors)
                    if (e.line == f.line + k || (k == 0 && (e.line < f.line || e.line > f.line + lines)))
                        out += "_Pragma(" + c_literal("GCC error " + c_literal("inline assembly: " + e.message)) + ") ";
                if (k < lines) out += '\n';
            }
        }
        pos = f.end;
    }
    out += source.substr(pos);
    result.text = out;
    result.preamble = preamble_text;
    return result;
}
