/*
 * Rewrites DOS-era C and C++ source so that GCC takes it and records keep their 16-bit layout. A
 * Passes object runs one rewrite after another over the same tokens; what a pass changes is queued
 * in Edits by source offset, so later passes still read the original text. What one pass learns
 * reaches another through TuState: int typedefs feed the record rewrite, narrowed fields feed the
 * scanf and printf rewrite, and tags feed the prototypes, which fixes the order in all().
 * dialect_text shows the whole path: tokenize, build the Structure, run the passes, apply the
 * edits once.
 */
#include "dialect.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>

namespace qcc {
namespace {

// Stands for "no such token". t() and ident() rely on it lying beyond the last index: they answer
// with empty text and false, so a test such as t(prev(i)) == "(" fails quietly at the file's
// start.
constexpr size_t npos = Structure::npos;

bool one_of(std::string_view w, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

// Holds storage classes and qualifiers as well as types, because callers use it to reject a word
// as the name being declared.
bool type_keyword(std::string_view w) {
    return one_of(w, {"int", "char", "unsigned", "signed", "short", "long", "float", "double", "bool", "void",
                      "wchar_t", "struct", "union", "enum", "class", "const", "volatile", "register", "static",
                      "extern", "auto", "typedef", "inline", "virtual", "friend", "mutable"});
}

// Words the passes must tell apart from ordinary identifiers: "default :" has the shape of a goto
// label and "return x" that of a type followed by a name.
bool statement_keyword(std::string_view w) {
    return one_of(w, {"return", "if", "else", "for", "while", "do", "switch", "case", "default", "break",
                      "continue", "goto", "sizeof", "delete", "new", "throw", "try", "catch", "using", "namespace",
                      "operator", "this", "template", "typename", "asm", "_asm", "__asm", "public", "private",
                      "protected"});
}

// One object serves one run over one text. It keeps references to its input, state, edits and
// warnings, so these must outlive it, and its two caches (places_ and gotos_) hold token indexes
// and text views that mean nothing for another text.
class Passes {
public:
    Passes(const DialectInput& in, TuState& tu, Edits& edits, std::vector<std::string>& warnings)
        : in_(in), s_(in.structure), tu_(tu), edits_(edits), warnings_(warnings) {}

    // The order carries meaning. far_int_pointers() fills tu_.int_typedefs before records() reads
    // it, and records() fills tu_.narrowed before scanf_sizes() reads it. Passes that depend on
    // bracket matches wait for balanced(), since an unpaired bracket leaves them no dependable
    // extent; the others run on any input.
    void all() {
        int_width_warnings();
        void_main();
        long_float();
        unknown_escapes();
        far_int_pointers();
        if (s_.balanced() && in_.dos_records) records();
        // Not tied to dos_records: tu_ belongs to the caller and may already hold narrowed fields
        // when this run starts.
        if (s_.balanced()) scanf_sizes();
        if (in_.lang == Lang::c) {
            lone_ellipsis();
            // Must run before implicit_declarations(), which looks in tu_.tags to decide whether a
            // prototype needs its struct tag declared first.
            if (s_.balanced()) parameter_tags();
            if (s_.balanced()) implicit_declarations();
        } else {
            own_bool();
            own_std();
            delete_size();
            if (s_.balanced()) {
                old_style_definitions();
                implicit_int();
                for_scope();
                jumped_initialisations();
            }
        }
    }

private:
    const DialectInput& in_;
    const Structure& s_;
    TuState& tu_;
    Edits& edits_;
    std::vector<std::string>& warnings_;

    // Empty text for an index out of range lets the passes look past either end, as in t(i + 3),
    // without a bounds test of their own.
    std::string_view t(size_t i) const { return i < s_.size() ? s_.text(i) : std::string_view(); }
    bool ident(size_t i) const { return i < s_.size() && s_.tok(i).kind == TokKind::ident; }
    bool directive(size_t i) const { return i < s_.size() && s_.tok(i).kind == TokKind::directive; }
    // The token before i and after i, preprocessor lines skipped.
    size_t prev(size_t i) const {
        // Token i itself is not looked at. At the start of the file, or when nothing but
        // preprocessor lines precede i, the answer is npos.
        while (i > 0) {
            --i;
            if (!directive(i)) return i;
        }
        return npos;
    }
    size_t next(size_t i) const {
        for (++i; i < s_.size(); ++i)
            if (!directive(i)) return i;
        return npos;
    }
    void replace_tok(size_t i, std::string text) { edits_.replace(s_.tok(i).begin, s_.tok(i).end, std::move(text)); }
    void blank_tok(size_t i) { edits_.blank(s_.tok(i).begin, s_.tok(i).end); }
    // Blanks the tokens first..last; a preprocessor line among them stays.
    void blank_tokens(size_t first, size_t last) {
        // last is inclusive and is cut off at the end of the token list. Going token by token is
        // what spares a preprocessor line in the middle; blanking one span would take it along.
        for (size_t j = first; j <= last && j < s_.size(); ++j)
            if (!directive(j)) blank_tok(j);
    }
    void insert_before(size_t i, std::string text) { edits_.insert(s_.tok(i).begin, std::move(text)); }
    // Follows the file:line: warning: form of GCC's own messages, so editors and build tools that
    // read those can read these too.
    void warn(size_t i, const std::string& what) {
        warnings_.push_back(in_.file + ":" + std::to_string(s_.tok(i).line) + ": warning: " + what + " [quorvex-cc]");
    }
    // The ';' ending the declaration or statement that starts at or
    // contains i at i's level (npos: none before the level ends).
    size_t end_of(size_t i) const {
        // Jumps from an opening bracket to its partner, so in "struct { int a; } x;" the ';' after
        // a is passed over and the one after x is returned.
        for (size_t j = i; j < s_.size(); ++j) {
            const std::string_view w = t(j);
            if (w == ";") return j;
            if ((w == "(" || w == "[" || w == "{") && s_.match(j) != npos) {
                j = s_.match(j);
                continue;
            }
            // A closer met here was not opened since i, so the level that holds i ends without a
            // ';'.
            if (w == "}" || w == ")" || w == "]") return npos;
        }
        return npos;
    }

    // --- where 32-bit int still shows: warned once a file each ---
    void int_width_warnings() {
        // One flag for each kind of warning; the scan ends as soon as both have been given.
        bool limit = false, size = false;
        for (size_t i = 0; i < s_.size() && !(limit && size); ++i) {
            const std::string_view w = t(i);
            // Compares the number's spelling, not its value, so the suffix forms have to be listed
            // separately.
            if (!limit && s_.tok(i).kind == TokKind::number &&
                one_of(w, {"32767", "32768", "65535", "65536", "32767U", "65535U", "65535u", "32767u"})) {
                limit = true;
                warn(i, std::string(w) + " is a 16-bit int's limit: int is 32 bits here, so arithmetic past it does "
                                         "not wrap as on DOS (see docs/porting.md, 16-bit int)");
            } else if (!size && w == "sizeof" && t(i + 1) == "(" &&
                       (t(i + 2) == "int" || t(i + 2) == "unsigned") && t(i + 3) == ")") {
                size = true;
                warn(i, "sizeof(" + std::string(t(i + 2)) + ") is 4 here, 2 on DOS: a file or a record sized with "
                         "it is not the one DOS wrote (see docs/porting.md, 16-bit int)");
            }
        }
    }

    // --- void main is int main ---
    // The program's names for main (#define ABC main).
    std::set<std::string_view> main_names() const {
        // The result holds views into the source text and not copies, so it is valid only as long
        // as that text is. "main" is in it from the start, so a program without such a macro needs
        // no special case.
        std::set<std::string_view> names = {"main"};
        for (size_t i = 0; i < s_.size(); ++i) {
            if (!directive(i)) continue;
            // Drops the '#'. word() then skips blanks before it reads, so "# define" with a space
            // is read like "#define".
            std::string_view d = t(i).substr(1);
            auto word = [&]() {
                while (!d.empty() && (d[0] == ' ' || d[0] == '\t')) d.remove_prefix(1);
                size_t n = 0;
                while (n < d.size() && (std::isalnum(static_cast<unsigned char>(d[n])) || d[n] == '_')) ++n;
                const std::string_view w = d.substr(0, n);
                d.remove_prefix(n);
                return w;
            };
            if (word() != "define") continue;
            const std::string_view name = word();
            // A '(' directly after the name makes the macro function-like; with a blank between
            // them, the '(' belongs to the replacement text and the word() below comes back empty.
            if (!d.empty() && d[0] == '(') continue;  // a function-like macro
            if (word() == "main") {
                while (!d.empty() && (d[0] == ' ' || d[0] == '\t')) d.remove_prefix(1);
                // Something left after main means the macro stands for more than the bare name, so
                // it is not taken.
                if (d.empty()) names.insert(name);
            }
        }
        return names;
    }
    void void_main() {
        const std::set<std::string_view> mains = main_names();
        for (size_t i = 0; i + 2 < s_.size(); ++i) {
            if (t(i) != "void" || !mains.count(t(i + 1)) || t(i + 2) != "(") continue;
            const size_t p = prev(i);
            // After '(' or ',' the void belongs to a parameter, not to the program's own main.
            if (p != npos && (t(p) == "(" || t(p) == ",")) continue;
            replace_tok(i, "int ");  // "int " keeps the columns
            // return; in it ends the program with status 0, as falling off
            // its end does.
            const size_t open = i + 2, close = s_.balanced() ? s_.match(open) : npos;
            // For a prototype the token after ')' is ';' and not '{': the return type has been
            // changed by then, and there is no body to go through.
            const size_t body = close == npos ? npos : next(close);
            if (body == npos || t(body) != "{" || s_.match(body) == npos) continue;
            // With the type now int, C++ refuses a return that has no value. "return;" becomes
            // "return 0;", while a return that has an expression is not matched.
            for (size_t j = body; j < s_.match(body); ++j)
                if (t(j) == "return" && t(next(j)) == ";") insert_after(j, " 0");
        }
    }

    // --- C: a parameter list of ... alone, as Turbo C's C took it (void
    // interrupt (*old)(...), a handler's saved vector): the empty list,
    // which says the same in C; GCC's C wants a named parameter first ---
    void lone_ellipsis() {
        // Blanks the dots and keeps the parentheses, so "(*old)(...)" ends up as "(*old)( )". In
        // "(int n, ...)" the token after '(' is int, so a real variable argument list is not
        // touched.
        for (size_t i = 0; i < s_.size(); ++i) {
            if (t(i) != "(") continue;
            const size_t dots = next(i);
            if (dots != npos && t(dots) == "..." && t(next(dots)) == ")") blank_tok(dots);
        }
    }

    // --- long float is double, as K&R C and Turbo C took it ---
    void long_float() {
        for (size_t i = 0; i + 1 < s_.size(); ++i) {
            if (t(i) != "long" || t(next(i)) != "float") continue;
            // Two separate edits, one for each word, so that a preprocessor line standing between
            // them survives.
            blank_tok(i);
            replace_tok(next(i), "double");
        }
    }

    // --- \u and \U without their digits are the letters, as the DOS
    // compilers took an escape they did not know (GCC stops at them) ---
    void unknown_escapes() {
        // Looks at string and character literals only, and leaves early when a literal has no
        // backslash at all.
        for (size_t i = 0; i < s_.size(); ++i) {
            const TokKind k = s_.tok(i).kind;
            if (k != TokKind::string && k != TokKind::character) continue;
            const std::string_view lit = t(i);
            if (lit.find('\\') == std::string_view::npos) continue;
            if (lit[0] == 'R' || (lit.size() > 1 && lit[1] == 'R') || (lit.size() > 2 && lit[2] == 'R')) continue;
            for (size_t c = 0; c + 1 < lit.size(); ++c) {
                if (lit[c] != '\\') continue;
                const char e = lit[c + 1];
                if (e == 'u' || e == 'U') {
                    const size_t want = e == 'u' ? 4 : 8;
                    size_t digits = 0;
                    while (digits < want && c + 2 + digits < lit.size() &&
                           std::isxdigit(static_cast<unsigned char>(lit[c + 2 + digits])))
                        ++digits;
                    if (digits < want) {
                        // Turns the position inside the literal into a source offset. One byte is
                        // removed and nothing takes its place, so the rest of that line moves left
                        // by one column.
                        const std::uint32_t at = s_.tok(i).begin + std::uint32_t(c);
                        edits_.replace(at, at + 1, "");
                    }
                }
                ++c;  // the escaped character
            }
        }
    }

    // --- far and huge pointers to int address 16-bit words ---
    static bool far_word(std::string_view w) {
        return one_of(w, {"far", "huge", "_far", "_huge", "__far", "__huge"});
    }
    // Far memory such as the text screen is laid out in 16-bit cells. With a 32-bit int, p[1]
    // would lie four bytes on and a store would cover two cells, so the pointed-to type is changed
    // to short. The pointer words themselves stay in the text.
    void far_int_pointers() {
        for (size_t i = 0; i < s_.size(); ++i) {
            const std::string_view w = t(i);
            // Noted in the same sweep, so a typedef counts for the pointers after it. The names
            // stay in tu_ for records() as well.
            if (w == "typedef") note_int_typedef(i);
            if (!far_word(w) || t(next(i)) != "*") continue;
            // Walks back from the far word over const and volatile, so that "int const far *p"
            // still finds int as the base type.
            size_t b = prev(i);
            while (b != npos && (t(b) == "const" || t(b) == "volatile")) b = prev(b);
            if (b == npos) continue;
            const std::string_view base = t(b);
            const size_t before = prev(b);
            const std::string_view bw = before == npos ? std::string_view() : t(before);
            if (base == "int") {
                // In "long int far *" the width comes from the word before int, and putting short
                // there would give "long short".
                if (bw == "long" || bw == "short") continue;
                replace_tok(b, "short");  // unsigned int -> unsigned short, int -> short
            } else if (base == "unsigned" || base == "signed") {
                // Here the sign word is the whole type, so it stays and gains a short: "unsigned
                // far *p" becomes "unsigned short far *p". In "unsigned long far *" the base is
                // long, which matches no branch and is left alone.
                replace_tok(b, std::string(base) + " short");
            } else if (auto it = tu_.int_typedefs.find(std::string(base)); it != tu_.int_typedefs.end()) {
                // After struct, union or enum the word is a tag, which may share its spelling with
                // a typedef without being the same type.
                if (bw == "struct" || bw == "union" || bw == "enum") continue;
                // Writes the 16-bit type in place of the typedef name at this one use. The typedef
                // itself is not edited, so plain variables of that type stay as wide as int.
                replace_tok(b, it->second);
            }
        }
    }
    // typedef [unsigned|signed] int NAME; remembers NAME as an int.
    void note_int_typedef(size_t i) {
        // any tells whether a word from the list was seen; without it, "typedef REC LIST;" would
        // pass for an int typedef.
        bool is_unsigned = false, any = false;
        size_t j = next(i);
        for (; j != npos && one_of(t(j), {"unsigned", "signed", "int", "const", "volatile"}); j = next(j)) {
            any = true;
            if (t(j) == "unsigned") is_unsigned = true;
        }
        // The ';' has to follow the name directly, which shuts out arrays and lists. In "typedef
        // unsigned long DWORD;" the loop stops at long, whose next token is DWORD and not ';', so
        // a long is not mistaken for an int.
        if (!any || !ident(j) || t(next(j)) != ";") return;
        // The stored value is the replacement text itself; member() compares it with "short" to
        // learn the sign, so the two spellings have to stay in step.
        tu_.int_typedefs[std::string(t(j))] = is_unsigned ? "unsigned short" : "short";
    }

    // --- records laid out as Turbo C laid them ---
    void records() {
        // Visits each record brace in token order, so a record nested in another gets its own
        // layout edit and its own call of members().
        for (size_t b = 0; b < s_.size(); ++b) {
            if (t(b) != "{" || s_.kind(b) != BraceKind::record) continue;
            // The keyword: back over the head (a name, attributes).
            size_t k = prev(b);
            // Moves back from the brace to the keyword, going over a parenthesised attribute in
            // one jump by way of its matching bracket. A record without a name is found at the
            // first step.
            while (k != npos && t(k) != "struct" && t(k) != "union" && t(k) != "class") {
                if (t(k) == ":") k = npos;  // base classes: a C++ class, left as it is
                else if (t(k) == ")" && s_.match(k) != npos) k = prev(s_.match(k));
                else k = prev(k);
            }
            if (k == npos) continue;
            // A class is a record too (Turbo C++'s records programs wrote
            // them with write()) unless it has virtual functions: a record
            // of the time had no hidden fields.
            bool virtuals = false;
            for (size_t j = b; j < s_.match(b) && !virtuals; ++j) virtuals = t(j) == "virtual";
            if (virtuals) continue;
            // C takes the attribute straight away; C++ falls back to it when pack_by_pragma()
            // declines. Without word alignment, fields follow each other with no gap; with it, the
            // record is aligned to 2 and member() places the wider fields on even offsets.
            if (in_.lang != Lang::cxx || !pack_by_pragma(k, b))
                insert_after(k, in_.word_align ? " __attribute__((packed, aligned(2)))" : " __attribute__((packed))");
            // Called whichever way the record was packed, since packing removes gaps but does not
            // make an int field two bytes wide.
            members(b);
        }
    }
    // C++: the record's whole declaration between #pragma pack push and pop
    // (as _Pragma, on the same line) rather than the packed attribute: a
    // reference cannot be bound to a packed field (cin >> s.age), to a field
    // laid out under #pragma pack it can. Only for a declaration that can
    // stand between pragmas: not in parentheses, not a template, ended by
    // its ';'. Returns false, having changed nothing, for any other.
    bool pack_by_pragma(size_t keyword, size_t brace) {
        if (s_.nested(keyword)) return false;
        const size_t start = s_.statement_start(keyword);
        if (start == npos || start > keyword) return false;
        // Looks at what stands between the start of the statement and the keyword, where a
        // template head or an open parenthesis would show.
        for (size_t j = start; j < keyword; ++j)
            if (t(j) == "template" || t(j) == "<" || t(j) == "(") return false;
        size_t end = npos;
        // Looks for the ';' that closes the declaration, going over array bounds, parentheses and
        // initialiser braces. Any other brace, such as the body of a function that returns this
        // record, means there is no plain declaration to wrap.
        for (size_t j = s_.match(brace) + 1; j < s_.size() && end == npos; ++j) {
            if (directive(j)) continue;
            const std::string_view w = t(j);
            if (w == ";") end = j;
            else if ((w == "(" || w == "[") && s_.match(j) != npos) j = s_.match(j);
            else if (w == "{" && s_.kind(j) == BraceKind::init && s_.match(j) != npos) j = s_.match(j);
            else if (w == "{" || w == "}" || w == ")" || w == "]") return false;
        }
        if (end == npos) return false;
        // Inserted before the whole statement, so a leading typedef or static lies inside:
        // "typedef struct { int a; } R;" gets the push before typedef and the pop after its ';'.
        // Every refusal comes before this point, which is why a false return leaves no edit
        // behind. pack() can lower alignment but not raise it: three chars under pack(2) still
        // take 3 bytes, and aligned(2) on the keyword makes them 4.
        insert_before(start, in_.word_align ? "_Pragma(\"pack(push, 2)\") " : "_Pragma(\"pack(push, 1)\") ");
        insert_after(end, " _Pragma(\"pack(pop)\")");
        // Turbo C's -a also made the record's size even.
        if (in_.word_align) insert_after(keyword, " __attribute__((aligned(2)))");
        return true;
    }
    void insert_after(size_t i, std::string text) { edits_.insert(s_.tok(i).end, std::move(text)); }
    // Cuts the record body into declarations and hands each to member(). simple stays true only
    // for plain names, arrays and bit-fields, the shapes whose type word can be narrowed without
    // changing what something else means.
    void members(size_t brace) {
        const size_t close = s_.match(brace);
        size_t start = next(brace);
        while (start != npos && start < close) {
            // Access labels of C++ records.
            if (one_of(t(start), {"public", "private", "protected"}) && t(next(start)) == ":") {
                start = next(next(start));
                continue;
            }
            size_t end = start;
            bool simple = true;
            for (; end < close && t(end) != ";"; ++end) {
                const std::string_view w = t(end);
                if ((w == "(" || w == "[" || w == "{") && s_.match(end) != npos) {
                    // Square brackets are an array bound and leave the field simple; parentheses
                    // or braces mean a function, a function pointer or a nested record.
                    if (w != "[") simple = false;
                    end = s_.match(end);
                    // end already stands on the closing brace, so match() leads back to the
                    // opening one, whose kind is known. An inline method has no ';' after its
                    // body, and reading on would swallow the next member.
                    if (w == "{" && s_.kind(s_.match(end)) == BraceKind::code) break;  // an inline method's body
                    continue;
                }
                // One such word settles it for the whole declaration: in "int *p, n;" the type is
                // shared, so narrowing it for n would also change what p points to.
                if (one_of(w, {"*", "&", "operator", "static", "typedef", "friend", "template", "using", "virtual",
                               "inline", "enum", "struct", "union", "class", "::", "<", "="}))
                    simple = false;
            }
            // min() covers a body that runs up to its closing brace without a final ';'.
            member(start, std::min(end, close), simple);
            // end is the ';' or an inline body's closing brace, and the next member starts after
            // either.
            start = end < close ? next(end) : npos;
        }
    }
    // Reads the type words first, then the declared names, then edits the type, and last records
    // each name with a code: 's' and 'u' for a signed and unsigned 16-bit field, 'l' and 'L' for a
    // signed and unsigned field that was long and is now int. scanf_sizes() works from these
    // codes.
    void member(size_t start, size_t end, bool simple) {
        // The declarators' names.
        std::vector<size_t> names;
        size_t longs = 0, j = start;
        bool is_unsigned = false, is_short = false, other_type = false;
        size_t int_tok = npos, long_tok = npos, sign_tok = npos, typedef_tok = npos;
        // Stops at the first word that is not part of the type, so j is left on the first
        // declarator. A typedef name counts only as the first word with an identifier after it, as
        // in "WORD count".
        for (; j < end; j = next(j)) {
            const std::string_view w = t(j);
            if (w == "int") int_tok = j;
            else if (w == "long") ++longs, long_tok = j;
            else if (w == "short") is_short = true;
            else if (w == "unsigned") is_unsigned = true, sign_tok = j;
            else if (w == "signed") sign_tok = j;
            else if (w == "const" || w == "volatile") {
            } else if (one_of(w, {"char", "float", "double", "bool", "wchar_t", "void"})) other_type = true;
            else if (j == start && ident(j) && ident(next(j)) && tu_.int_typedefs.count(std::string(w))) typedef_tok = j;
            else break;
        }
        const bool typed = int_tok != npos || longs || is_short || sign_tok != npos || typedef_tok != npos;
        // Collects names from the declarators, jumping over array bounds so that a constant inside
        // "[MAX]" is not taken for a field.
        for (size_t k = j; k < end && k != npos; k = next(k)) {
            if (t(k) == "[" && s_.match(k) != npos) {
                k = s_.match(k);
                continue;
            }
            if (ident(k) && (k == j || t(prev(k)) == "," || t(prev(k)) == "*" || t(prev(k)) == "&")) {
                const size_t after = next(k);
                // What follows decides whether this is a name: in "int f(int a)" the f is followed
                // by '(' and is passed by, while in "flags : 3" the ':' marks a bit-field.
                if (after == npos || after >= end || one_of(t(after), {",", "[", ":", ";", "="})) names.push_back(k);
            }
        }
        if (j == start && typedef_tok == npos) simple = false;  // no type of ours (a typedef name, a record)
        // Packed fields may start at any byte. With word alignment, an int after a single char has
        // to start at offset 2 and not 1, and this attribute puts it there. A field whose type
        // word set other_type, char among them, gets none.
        if (in_.word_align && !other_type) insert_before(start, "__attribute__((aligned(2))) ");
        char code = 0;
        // Two longs are left alone: long long is not a type this table of codes covers.
        if (simple && typed && !other_type && longs <= 1) {
            // long had 32 bits on DOS and int has 32 here, so int keeps the field at four bytes
            // whatever the width of long on this target. "unsigned long int n" would become
            // "unsigned int int n", so the old int is blanked.
            if (longs == 1) {
                code = is_unsigned ? 'L' : 'l';
                replace_tok(long_tok, "int");
                if (int_tok != npos) blank_tok(int_tok);
            } else if (is_short) {
                // Already 16 bits wide, so nothing is edited. It is still recorded, because a
                // plain %d was right for it on DOS and would store four bytes here.
                code = is_unsigned ? 'u' : 's';
            } else if (typedef_tok != npos) {
                const std::string& to = tu_.int_typedefs[std::string(t(typedef_tok))];
                code = to == "short" ? 's' : 'u';
                replace_tok(typedef_tok, to);
            } else if (int_tok != npos) {
                code = is_unsigned ? 'u' : 's';
                replace_tok(int_tok, "short");
            } else {
                // The sign word is the only type word left: "unsigned flags : 3" becomes "unsigned
                // short flags : 3".
                code = is_unsigned ? 'u' : 's';
                replace_tok(sign_tok, std::string(t(sign_tok)) + " short");
            }
        }
        // Fields are remembered by name alone, without their record. A name that was not narrowed
        // goes into a second set, so that field_code() can tell when one spelling stands for both
        // kinds.
        for (size_t n : names) {
            const std::string name(t(n));
            if (code) tu_.narrowed[name] = code;
            else tu_.other_members.insert(name);
        }
    }

    // --- scanf into a narrowed field; a long field through printf's ... ---
    // The arguments of the call whose '(' is at open: [first, last] each.
    std::vector<std::pair<size_t, size_t>> arguments(size_t open) const {
        // Returns inclusive token ranges. Brackets are jumped, so the comma in "f(x, y)" does not
        // split that argument; an empty "()" gives an empty list.
        std::vector<std::pair<size_t, size_t>> out;
        const size_t close = s_.match(open);
        size_t first = open + 1;
        for (size_t j = open + 1; j <= close; ++j) {
            const std::string_view w = t(j);
            if ((w == "(" || w == "[" || w == "{") && s_.match(j) != npos && j != close) {
                j = s_.match(j);
                continue;
            }
            if (w == "," || j == close) {
                if (j > first) out.push_back({first, j - 1});
                first = j + 1;
            }
        }
        return out;
    }
    // The narrowed field an argument names as &x.f, &p->f, &a[i].f or &(...).
    char narrowed_target(size_t first, size_t last) const {
        // Needs the '&' and something after it; a bare array or pointer argument gives 0 and its
        // conversion stays as written.
        if (t(first) != "&" || first == last) return 0;
        // Narrows a and z to the expression inside: first paired outer parentheses are peeled off,
        // then trailing subscripts. For "&r.marks[i]" z starts on ']', moves to the token before
        // '[', which is marks, and the '.' before it confirms a field.
        size_t a = first + 1, z = last;
        while (t(a) == "(" && s_.match(a) == z) ++a, --z;
        while (t(z) == "]" && s_.match(z) != npos && s_.match(z) > a) z = s_.match(z) - 1;  // &r.marks[i]
        if (!ident(z) || z <= a) return 0;
        const std::string_view op = t(z - 1);
        if (op != "." && op != "->") return 0;
        return field_code(std::string(t(z)));
    }
    char field_code(const std::string& name) const {
        auto it = tu_.narrowed.find(name);
        // Nothing here knows the type of the expression before the dot, so a name used by both a
        // narrowed field and another member gives 0, and the call is left alone.
        if (it == tu_.narrowed.end() || tu_.other_members.count(name)) return 0;
        return it->second;
    }
    // A pointer to a narrowed field tells scanf nothing about its size: %d would store four bytes
    // and overwrite the field behind it. For printf the trouble is the reverse, a former long that
    // arrives as an int where %ld reads a long.
    void scanf_sizes() {
        if (tu_.narrowed.empty()) return;
        for (size_t i = 0; i + 1 < s_.size(); ++i) {
            if (!ident(i) || t(i + 1) != "(" || s_.match(i + 1) == npos) continue;
            const std::string_view f = t(i);
            const size_t p = prev(i);
            // A member function that happens to be called printf or scanf has its own rules for
            // arguments.
            if (p != npos && (t(p) == "." || t(p) == "->")) continue;
            int format_at = -1;
            bool scan = false;
            // format_at is the position of the format among the arguments: first for the console
            // forms, second where a stream or a buffer comes before it.
            if (f == "scanf" || f == "cscanf") format_at = 0, scan = true;
            else if (f == "fscanf" || f == "sscanf") format_at = 1, scan = true;
            else if (f == "printf" || f == "cprintf") format_at = 0;
            else if (f == "fprintf" || f == "sprintf") format_at = 1;
            else continue;
            const auto args = arguments(i + 1);
            // With too few arguments there is no format to read, and args[format_at] below would
            // be out of range.
            if (int(args.size()) <= format_at) continue;
            if (scan) fix_scan(args, size_t(format_at));
            else widen_printed(args, size_t(format_at));
        }
    }
    // Casts an argument that mentions a former long field, so that its width agrees with %ld
    // again. 16-bit fields need nothing here, since they are promoted to int when passed through
    // the variable arguments.
    void widen_printed(const std::vector<std::pair<size_t, size_t>>& args, size_t format_at) {
        for (size_t a = format_at + 1; a < args.size(); ++a) {
            char code = 0;
            // Starts at the second token because a field name needs a '.' or "->" in front of it.
            for (size_t j = args[a].first + 1; j <= args[a].second; ++j)
                if (ident(j) && (t(j - 1) == "." || t(j - 1) == "->")) {
                    const char c = field_code(std::string(t(j)));
                    if (c == 'l' || c == 'L') code = c;
                }
            if (!code) continue;
            // The parentheses take in the whole argument: "r.total / 2" becomes "(long)(r.total /
            // 2)", where a bare cast would bind to r.total alone.
            insert_before(args[a].first, code == 'L' ? "(unsigned long)(" : "(long)(");
            insert_after(args[a].second, ")");
        }
    }
    // Walks the conversions and the arguments side by side, arg being the argument the next
    // conversion will fill. Whenever the two can no longer be paired it returns, and edits queued
    // up to then remain.
    void fix_scan(const std::vector<std::pair<size_t, size_t>>& args, size_t format_at) {
        const auto [ffirst, flast] = args[format_at];
        // Several tokens are fine if all are literals, since the compiler joins adjacent strings
        // into one format.
        for (size_t j = ffirst; j <= flast; ++j)
            if (s_.tok(j).kind != TokKind::string) return;  // not a literal: left as it is
        size_t arg = format_at + 1;
        for (size_t j = ffirst; j <= flast; ++j) {
            const std::string_view lit = t(j);
            // Starts from the quote and not from the token's first character, because a prefix
            // such as L may come before it.
            const size_t open = lit.find('"');
            if (open == std::string_view::npos) return;
            const std::uint32_t base = s_.tok(j).begin;
            // The bound keeps c off the closing quote.
            for (size_t c = open + 1; c + 1 < lit.size(); ++c) {
                if (lit[c] == '\\') {
                    ++c;
                    continue;
                }
                if (lit[c] != '%') continue;
                size_t k = c + 1;
                // "%%" prints or matches a percent sign and uses no argument.
                if (k < lit.size() && lit[k] == '%') {
                    c = k;
                    continue;
                }
                bool suppressed = false;
                // "%*d" reads a value and throws it away, so it must not use up an argument
                // either.
                if (k < lit.size() && lit[k] == '*') suppressed = true, ++k;
                while (k < lit.size() && std::isdigit(static_cast<unsigned char>(lit[k]))) ++k;
                // Marks where the size letters begin, or where one would go if there are none;
                // both edits below are made at this place.
                const size_t size_at = k;
                while (k < lit.size() && std::strchr("hlLqjztNF", lit[k]) && lit[k] != '\0') ++k;
                if (k + 1 >= lit.size()) return;  // a conversion split between literals: left as it is
                const std::string size(lit.substr(size_at, k - size_at));
                const char conv = lit[k];
                // A scan set may hold any character, '%' included, so it is skipped as a unit. A
                // ']' directly after "[" or "[^" is a member of the set and does not close it.
                if (conv == '[') {
                    size_t e = k + 1;
                    if (e < lit.size() && lit[e] == '^') ++e;
                    if (e < lit.size() && lit[e] == ']') ++e;
                    while (e < lit.size() && lit[e] != ']') ++e;
                    k = e;
                }
                c = k;
                if (suppressed) continue;
                // More conversions than arguments: there is nothing left to pair them with.
                if (arg >= args.size()) return;
                const char code = narrowed_target(args[arg].first, args[arg].second);
                ++arg;
                // Integer conversions and %n are the ones that store through an integer pointer
                // whose size matters here. arg has been moved on already, so skipping keeps the
                // pairing.
                if (!code || !std::strchr("diouxXn", conv)) continue;
                const std::uint32_t at = base + std::uint32_t(size_at);
                // In "%3d" the '%' is at 1 and the width at 2, so size_at is 3 and the h goes in
                // there: "%3hd". A size that is already written stays.
                if ((code == 's' || code == 'u') && size.empty()) edits_.insert(at, "h");
                // The field is now an int, so "%ld" has to become "%d"; with the l kept, scanf
                // would store a whole long into it.
                if ((code == 'l' || code == 'L') && size == "l") edits_.replace(at, at + 1, "");
            }
        }
    }

    // --- C: tags first named in a parameter list are the file's ---
    void parameter_tags() {
        // In C a struct first named inside a parameter list is known in that list alone, so a
        // later call with the file's struct of the same name does not match. "void show(struct emp
        // *e);" becomes "struct emp; void show(struct emp *e);", which gives the tag file scope.
        for (size_t i = 0; i + 1 < s_.size(); ++i) {
            const std::string_view w = t(i);
            if (w != "struct" && w != "union" && w != "enum") continue;
            const size_t n = next(i);
            // A record without a tag has nothing to declare, and anything inside braces is not at
            // file level.
            if (!ident(n) || s_.enclosing(i) != npos) continue;
            const std::string tag(t(n));
            // Outside parentheses the mention itself makes the tag known to the file from here on.
            if (!s_.nested(i)) {
                tu_.tags.insert(tag);
                continue;
            }
            // (enum X; is GCC's extension in C, which it takes quietly.)
            if (t(next(n)) == "{" || tu_.tags.count(tag)) continue;
            // Goes before the whole statement, as a declaration cannot stand inside the parameter
            // list. Recording the tag keeps a second mention from adding another one.
            insert_before(s_.statement_start(i), std::string(w) + " " + tag + "; ");
            tu_.tags.insert(tag);
        }
    }

    // --- C: a function called before its declaration, defined with another type ---
    struct Definition {
        std::string prototype;  // "RET NAME(PARAMS);"
        // Struct and union tags from the parameters, each kept with its keyword, as in "struct
        // emp".
        std::vector<std::string> tags;
        unsigned line = 0;
    };
    // The first token of the function head whose body opens at brace.
    size_t head_of(size_t brace) const {
        // For an ordinary head this is the ')' already. In "long f(a) int a; {" it is the ';'
        // after a, and the walk goes back to the ')' that int follows.
        size_t close = prev(brace);
        if (close != npos && t(close) == ";") {
            // K&R: the parameters' declarations between ')' and '{'; the
            // head's ')' is the one a declaration (not ';') follows.
            while (close != npos && !(t(close) == ")" && t(next(close)) != ";" && s_.match(close) != npos &&
                                      ident(prev(s_.match(close))))) {
                // A brace on the way back belongs to something before this definition, so this was
                // not a K&R head.
                if (t(close) == "}" || t(close) == "{") return npos;
                close = prev(close);
            }
        }
        // Without a ')' before the brace, this is not a function head the passes can read.
        if (close == npos || t(close) != ")" || s_.match(close) == npos) return npos;
        return s_.statement_start(close);
    }
    // C takes an undeclared function to return int, and then rejects its later definition with
    // another type. The first loop gathers file-level definitions that do not return plain int;
    // the second goes through the calls in text order and puts a prototype before the function
    // holding the first early call.
    void implicit_declarations() {
        std::map<std::string, Definition> defs;
        for (size_t b = 0; b < s_.size(); ++b) {
            if (t(b) != "{" || s_.enclosing(b) != npos || s_.kind(b) != BraceKind::code) continue;
            const size_t head = head_of(b);
            if (head == npos) continue;
            // The first '(' after the head's start opens the parameters, and the identifier before
            // it is the name.
            size_t open = head;
            while (open < b && t(open) != "(") ++open;
            if (open >= b || open == head || !ident(open - 1)) continue;
            const size_t name = open - 1;
            std::string ret;
            bool plain_int = true;
            // Rebuilds the return type as text. plain_int survives as long as the head holds
            // nothing but int, storage classes and calling-convention words.
            for (size_t j = head; j < name; ++j) {
                if (directive(j)) continue;
                const std::string_view w = t(j);
                ret += std::string(w) + " ";
                if (!one_of(w, {"int", "static", "extern", "register", "far", "near", "huge", "pascal", "cdecl",
                                "_far", "_near", "__far", "__near", "_pascal", "_cdecl", "__cdecl"}))
                    plain_int = false;
            }
            // An implied int already agrees with such a definition, so a prototype is not needed.
            if (plain_int) continue;
            Definition d;
            d.line = s_.tok(name).line;
            std::string params;
            bool prototype = true;
            const size_t close = s_.match(open);
            for (size_t j = open + 1; j < close; ++j) {
                if (directive(j)) continue;
                if (ident(j) && (t(j + 1) == "," || j + 1 == close) && (t(j - 1) == "(" || t(j - 1) == ","))
                    prototype = false;  // a K&R list of names
                // Kept for later: a tag that is first named inside the inserted prototype would be
                // known in that prototype alone.
                if (one_of(t(j), {"struct", "union"}) && ident(j + 1)) d.tags.push_back(std::string(t(j)) + " " + std::string(t(j + 1)));
                params += (params.empty() ? "" : " ") + std::string(t(j));
            }
            // An empty list or a K&R list of names says nothing about types, so the prototype is
            // given "()", which makes no claim about them: "double area(r) double r; {" yields
            // "double area(); ".
            if (close == open + 1) prototype = false;
            d.prototype = ret + std::string(t(name)) + "(" + (prototype ? params : "") + "); ";
            // emplace() keeps the first of several definitions of one name, for instance in the
            // two branches of an #if.
            defs.emplace(std::string(t(name)), std::move(d));
        }
        if (defs.empty()) return;
        for (size_t i = 0; i + 1 < s_.size(); ++i) {
            if (!ident(i) || t(i + 1) != "(") continue;
            const std::string name(t(i));
            // At file level, a name followed by '(' is a declaration or a definition's head, and
            // calls after it need no help. A function that calls itself is covered too, since its
            // head comes before its body.
            if (s_.enclosing(i) == npos) {
                tu_.declared_functions.insert(name);
                continue;
            }
            auto d = defs.find(name);
            if (d == defs.end() || tu_.declared_functions.count(name)) continue;
            const size_t p = prev(i);
            if (p != npos && (t(p) == "." || t(p) == "->")) continue;
            // Climbs to the outermost brace around the call, the calling function's body, because
            // the prototype has to go before that function.
            size_t outer = s_.enclosing(i);
            while (s_.enclosing(outer) != npos) outer = s_.enclosing(outer);
            const size_t head = head_of(outer);
            if (head == npos) continue;
            std::string text;
            // Forward-declares the tags the file has not named, so that the prototype and the
            // later definition mean the same struct.
            for (const std::string& tag : d->second.tags) {
                const std::string tname = tag.substr(tag.find(' ') + 1);
                if (!tu_.tags.count(tname)) text += tag + "; ";
            }
            insert_before(head, text + d->second.prototype);
            // From here on the name counts as declared, so there is one prototype and one warning
            // for it, however many calls follow.
            tu_.declared_functions.insert(name);
            warn(i, "'" + name + "' is called before it is declared; it is declared as defined on line " +
                        std::to_string(d->second.line));
        }
    }

    // --- C++: the program's own bool, true and false ---
    void own_bool() {
        // In C++ bool, true and false are keywords, so a program that defines them does not
        // compile. Definitions of bool are removed in favour of the language's type; enumerators
        // called true or false get other names.
        for (size_t i = 0; i < s_.size(); ++i) {
            const std::string_view w = t(i);
            if (directive(i)) {
                // #define bool / true / false
                std::string_view d = w.substr(1);
                auto skip = [&]() { while (!d.empty() && (d[0] == ' ' || d[0] == '\t')) d.remove_prefix(1); };
                skip();
                if (d.substr(0, 6) != "define") continue;
                d.remove_prefix(6);
                skip();
                size_t n = 0;
                while (n < d.size() && (std::isalnum(static_cast<unsigned char>(d[n])) || d[n] == '_')) ++n;
                // Drops the whole #define, and the uses after it then mean the language's own
                // words.
                if (one_of(d.substr(0, n), {"bool", "true", "false"})) blank_tok(i);
                continue;
            }
            if (w == "enum" && t(next(i)) == "bool") {
                const size_t n = next(i);
                if (t(next(n)) == "{") blank_tok(n);  // an enumeration without a name
                else blank_tok(i);                      // enum bool x: the language's bool
            } else if (w == "typedef") {
                // Handles typedefs whose last word is bool. "typedef int bool;" goes entirely,
                // while "typedef enum {false, true} bool;" loses just typedef and bool, leaving an
                // enumeration without a name.
                const size_t end = end_of(i);
                if (end == npos || t(prev(end)) != "bool") continue;
                bool braces = false;
                for (size_t j = i; j < end; ++j) braces = braces || t(j) == "{";
                if (braces) {
                    blank_tok(i);
                    blank_tok(prev(end));
                } else {
                    blank_tokens(i, end);
                }
            } else if ((w == "true" || w == "false") && s_.scope(i) == BraceKind::enumeration && !s_.nested(i) &&
                       (t(prev(i)) == "{" || t(prev(i)) == ",")) {
                replace_tok(i, w == "true" ? "quorvex_true_" : "quorvex_false_");
                // enum boolean {false, true}: a boolean takes its enumerators
                // (the language's bool does not convert to it); an
                // enumeration that is the program's bool gives way to the
                // language's.
                const size_t brace = s_.enclosing(i);
                const size_t tag = prev(brace);
                const size_t after = next(s_.match(brace));
                // Looks on both sides of the braces, because bool can be the tag before them or
                // the typedef name after them.
                const bool is_bool = (tag != npos && t(tag) == "bool") ||
                                     (after != npos && t(after) == "bool" && t(next(after)) == ";");
                // Set at the first renamed enumerator of an enumeration that is not bool; from
                // then on true and false in the text refer to the program's enumerators.
                if (!is_bool) tu_.own_truth = true;
            } else if ((w == "true" || w == "false") && tu_.own_truth) {
                // Keeps later uses in step: after "enum boolean {false, true};" the line "boolean
                // ok = true;" is given quorvex_true_, a value of that enumeration.
                replace_tok(i, w == "true" ? "quorvex_true_" : "quorvex_false_");
            }
        }
    }

    // --- C++: the program's own std (struct std, student std[30]) ---
    // Turbo C++ had no namespace std, and a program may name its own things
    // so; the C++ headers the kit's headers stand on declare the namespace.
    // A std that is neither std:: nor the name after `namespace` is the
    // program's: it becomes std_ wherever it appears so.
    void own_std() {
        for (size_t i = 0; i < s_.size(); ++i) {
            if (t(i) != "std" || !ident(i)) continue;
            // "using namespace std;" is recognised by the word before it and keeps the real name.
            if (t(next(i)) == "::" || t(prev(i)) == "namespace") continue;
            replace_tok(i, "std_");
        }
    }

    // --- C++: K&R definitions and untyped parameters (f(a) { }) ---
    // The names the file declares as types (typedef, struct, class ...).
    std::set<std::string_view> type_names() const {
        // Starts with common library types, which the program uses without declaring them itself.
        std::set<std::string_view> out = {"size_t", "FILE", "time_t", "va_list", "wchar_t", "ptrdiff_t"};
        for (size_t i = 0; i + 1 < s_.size(); ++i) {
            const std::string_view w = t(i);
            if ((w == "struct" || w == "union" || w == "class" || w == "enum") && ident(i + 1)) out.insert(t(i + 1));
            if (w == "typedef") {
                const size_t e = end_of(i);
                // Takes the identifier directly before the ';'. A function pointer typedef ends in
                // ')' there and adds nothing.
                if (e != npos && ident(prev(e))) out.insert(t(prev(e)));
            }
        }
        return out;
    }
    // C++ has no K&R definitions, so the parameter list is rebuilt with types. "f(a, b) char *b;
    // {" becomes "f(int a, char *b) {", the declarations after the ')' being blanked.
    void old_style_definitions() {
        std::set<std::string_view> types;
        // type_names() reads the whole file, so it is called at the first head that needs it and
        // its result is kept.
        bool types_known = false;
        for (size_t b = 0; b < s_.size(); ++b) {
            if (t(b) != "{" || s_.enclosing(b) != npos || s_.kind(b) != BraceKind::code) continue;
            // The ')' of the head: before '{', or before the parameters' declarations.
            size_t close = prev(b);
            // A ';' before the brace is the sign of parameter declarations; the search then has to
            // go further back for the ')'.
            if (close != npos && t(close) == ";") close = head_of(b) == npos ? npos : kr_close(b);
            if (close == npos || t(close) != ")" || s_.match(close) == npos) continue;
            const size_t open = s_.match(close);
            if (!ident(prev(open)) || statement_keyword(t(prev(open)))) continue;
            // A constructor's member initializer (A::A(int n) : base(n) { }):
            // its parentheses hold arguments, not a K&R head.
            if (const size_t before = prev(prev(open)); before != npos && (t(before) == ":" || t(before) == ",")) continue;
            // (a, b, c): names alone.
            std::vector<size_t> params;
            bool names = true;
            for (size_t j = open + 1; j < close && names; ++j) {
                // Takes identifiers separated by commas and nothing else. "int a" fails on its
                // first word, which has neither ',' nor ')' after it, so a typed head is left
                // alone.
                if (ident(j) && (t(j + 1) == "," || j + 1 == close) && (j == open + 1 || t(j - 1) == ",")) params.push_back(j);
                else if (t(j) != ",") names = false;
            }
            if (!names || params.empty() || (params.size() == 1 && t(params[0]) == "void")) continue;
            // True when something stands between the ')' and the brace, which settles that this is
            // K&R. Without it, "f(a) {" could also be an unnamed parameter of type a, and the
            // known type names decide.
            const bool declared = next(close) != b;
            if (!declared) {
                if (!types_known) types = type_names(), types_known = true;
                bool any_type = false;
                for (size_t p : params) any_type = any_type || types.count(t(p)) || type_keyword(t(p));
                if (any_type) continue;  // unnamed parameters of those types: C++ as it is
            }
            // The declarations between ')' and '{' (their tokens, without the
            // preprocessor lines among them): name -> "type declarator".
            std::vector<size_t> region;
            // Leaves out preprocessor lines, so at(k + 1) is the next real token, and an index
            // past the end gives empty text.
            for (size_t j = next(close); j != npos && j < b; j = next(j)) region.push_back(j);
            std::map<std::string_view, std::string> typed;
            auto at = [&](size_t k) { return k < region.size() ? t(region[k]) : std::string_view(); };
            auto ident_at = [&](size_t k) { return k < region.size() && ident(region[k]); };
            for (size_t st = 0; st < region.size();) {
                size_t e = st;
                while (e < region.size() && at(e) != ";") ++e;
                if (e >= region.size()) break;
                size_t j = st;
                std::string specifiers;
                // Collects the type that a declaration's names share. A struct, union or enum
                // keyword brings its tag along, which is why two tokens are taken in one round.
                while (j < e && (one_of(at(j), {"int", "char", "unsigned", "signed", "short", "long", "float", "double",
                                                "const", "volatile", "register", "far", "near", "huge"}) ||
                                 ((at(j) == "struct" || at(j) == "union" || at(j) == "enum") && ident_at(j + 1)))) {
                    if (at(j) == "struct" || at(j) == "union" || at(j) == "enum") specifiers += std::string(at(j++)) + " ";
                    // register is left out of the rebuilt list; it does not change the parameter's
                    // type.
                    if (at(j) != "register") specifiers += std::string(at(j)) + " ";
                    ++j;
                }
                // A word outside the list is taken as a typedef name when a name or a '*' comes
                // after it, as in "WORD n".
                if (specifiers.empty() && ident_at(j) && (ident_at(j + 1) || at(j + 1) == "*")) specifiers = std::string(at(j++)) + " ";
                if (specifiers.empty()) specifiers = "int ";
                std::string decl;
                std::string_view name;
                for (; j <= e; ++j) {
                    // A comma or the final ';' completes one declarator: "int a, *p;" stores "int
                    // a" for a and "int *p" for p.
                    if (at(j) == "," || j == e) {
                        if (!name.empty()) typed[name] = specifiers + decl;
                        decl.clear();
                        name = std::string_view();
                        continue;
                    }
                    // The first identifier is the parameter's name; later ones, in an array bound
                    // for example, are just copied into decl.
                    if (name.empty() && ident_at(j) && !type_keyword(at(j))) name = at(j);
                    decl += std::string(at(j));
                }
                st = e + 1;
            }
            std::string list;
            for (size_t p : params) {
                if (!list.empty()) list += ", ";
                const auto it = typed.find(t(p));
                // Order comes from the head and not from the declarations, and a parameter nobody
                // declared is an int, as K&R C has it.
                list += it != typed.end() ? it->second : "int " + std::string(t(p));
            }
            // Replaces everything between the parentheses in one edit; params is not empty here,
            // so there is a token to start and one to end at.
            edits_.replace(s_.tok(open + 1).begin, s_.tok(close - 1).end, list);
            // The declarations go, token by token: a preprocessor line among
            // them stays.
            if (declared)
                for (size_t j = next(close); j != npos && j < b; j = next(j)) blank_tok(j);
        }
    }
    // The head's ')' of a K&R definition whose body opens at brace.
    size_t kr_close(size_t brace) const {
        // The same backward walk as in head_of(), but it returns the ')' itself, which is needed
        // to find the parameter list.
        size_t close = prev(brace);
        while (close != npos && !(t(close) == ")" && t(next(close)) != ";" && s_.match(close) != npos &&
                                  ident(prev(s_.match(close))))) {
            if (t(close) == "}" || t(close) == "{") return npos;
            close = prev(close);
        }
        return close;
    }

    // --- C++: delete [n] p ---
    void delete_size() {
        // Old C++ wanted the element count here. "delete [10] p" becomes "delete [] p", with the
        // brackets themselves kept.
        for (size_t i = 0; i + 2 < s_.size(); ++i) {
            if (t(i) != "delete" || t(i + 1) != "[" || t(i + 2) == "]") continue;
            size_t close = i + 2;
            while (close < s_.size() && t(close) != "]" && t(close) != ";") ++close;
            if (t(close) != "]") continue;
            blank_tokens(i + 2, close - 1);
        }
    }

    // --- C++: implicit int after a storage class or const ---
    void implicit_int() {
        // C++ dropped the implied int: "const N = 5;" becomes "const int N = 5;" and "static
        // count;" becomes "static int count;".
        for (size_t i = 0; i + 1 < s_.size(); ++i) {
            const std::string_view w = t(i);
            if (!one_of(w, {"const", "static", "extern", "register", "volatile"})) continue;
            const size_t p = prev(i);
            // The word has to open a statement. In "static const N" the const follows static and
            // is skipped, so int is inserted once.
            if (p != npos && !one_of(t(p), {";", "{", "}"})) continue;
            size_t n = next(i);
            while (n != npos && one_of(t(n), {"const", "static", "extern", "register", "volatile"})) n = next(n);
            if (!ident(n) || type_keyword(t(n)) || statement_keyword(t(n))) continue;
            // A name directly followed by one of these is being declared without a type. In
            // "static Shape s;" the word after Shape is s, so Shape is left as the type.
            if (!one_of(t(next(n)), {"=", ";", ",", "["})) continue;
            insert_before(n, "int ");
        }
    }

    // --- C++: declarations that the old for scope and jumps need split ---
    struct Declaration {
        size_t type_begin = 0, type_end = 0;  // the specifiers
        // Kept apart from the type because each star belongs to one name: bare() has to write it
        // again before that name, and to_assignments() has to remove it.
        std::vector<size_t> stars;            // '*' and '&' of the declarators
        std::vector<size_t> names;
        bool initialised = false;
    };
    // A declaration of simple variables in [b, e) (e: its ';' or the
    // for's first ';'), or nothing.
    std::optional<Declaration> declaration(size_t b, size_t e) const {
        // Accepts only declarations that can be split into a bare one and assignments; for the
        // rest it returns nothing and the caller leaves the code alone.
        if (b >= e || directive(b)) return std::nullopt;
        Declaration d;
        d.type_begin = b;
        size_t j = b;
        bool named_type = false, keyword_type = false;
        for (; j < e; ++j) {
            const std::string_view w = t(j);
            // A const cannot be assigned later, auto takes its type from the initialiser, and a
            // static is initialised once and not each time control passes.
            if (one_of(w, {"const", "static", "extern", "typedef", "auto", "constexpr", "thread_local"})) return std::nullopt;
            if (one_of(w, {"int", "char", "unsigned", "signed", "short", "long", "float", "double", "bool", "register",
                           "volatile"})) {
                keyword_type = true;
                continue;
            }
            if ((w == "struct" || w == "union" || w == "enum") && ident(j + 1)) {
                ++j;
                named_type = true;
                continue;
            }
            // An unknown word is taken as the type when a name, '*' or '&' comes after it, and at
            // most once, so the next identifier is the declarator.
            if (ident(j) && !keyword_type && !named_type && !statement_keyword(w) && !type_keyword(w) &&
                (ident(j + 1) || t(j + 1) == "*" || t(j + 1) == "&")) {
                named_type = true;  // a typedef name or a class
                continue;
            }
            break;
        }
        // "i = 0" ends up here: no type word was found, so it is an expression.
        if (!keyword_type && !named_type) return std::nullopt;
        d.type_end = j;
        // declarator [= expression] {, declarator [= expression]}
        while (j < e) {
            while (j < e && (t(j) == "*" || t(j) == "&" || t(j) == "far" || t(j) == "near" || t(j) == "huge")) {
                if (t(j) == "*" || t(j) == "&") d.stars.push_back(j);
                ++j;
            }
            if (j >= e || !ident(j) || type_keyword(t(j)) || statement_keyword(t(j))) return std::nullopt;
            d.names.push_back(j);
            ++j;
            if (j < e && t(j) == "=") {
                d.initialised = true;
                // A braced list is allowed where the variable is declared, but an array or a plain
                // struct of the time could not be assigned from one.
                if (t(j + 1) == "{") return std::nullopt;  // an aggregate's initialiser
                // Moves to the next comma at this level; the one in "f(a, b)" is jumped together
                // with its brackets.
                for (++j; j < e && t(j) != ","; ++j)
                    if ((t(j) == "(" || t(j) == "[" || t(j) == "{") && s_.match(j) != npos) j = s_.match(j);
            }
            if (j < e && t(j) != ",") return std::nullopt;  // an array, a function, a constructor call
            if (j < e) ++j;
        }
        return d;
    }
    // "int *p, q;": the declaration without its initialisers.
    std::string bare(const Declaration& d) const {
        // From "int *p = a, q = 0" this makes "int *p, q; ". A star is given to a name when it
        // lies between the previous name and this one.
        std::string out;
        for (size_t j = d.type_begin; j < d.type_end; ++j) out += std::string(t(j)) + " ";
        for (size_t n = 0; n < d.names.size(); ++n) {
            if (n) out += ", ";
            for (size_t s : d.stars)
                if (s < d.names[n] && (n == 0 || s > d.names[n - 1])) out += std::string(t(s));
            out += std::string(t(d.names[n]));
        }
        return out + "; ";
    }
    // Blanks the specifiers and declarator stars: the initialisers become assignments.
    void to_assignments(const Declaration& d) {
        // What is left has to read as an expression: "int *p = a, q = 0" turns into "p = a, q =
        // 0", two assignments joined by the comma operator, which fits in a for header too.
        // type_end is exclusive, hence the - 1.
        if (d.type_end > d.type_begin) blank_tokens(d.type_begin, d.type_end - 1);
        for (size_t s : d.stars) blank_tok(s);
    }
    // The last token of the statement starting at i (npos if it cannot be told).
    size_t statement_end(size_t i, int depth = 0) const {
        // Bounds the recursion for deeply nested input. npos tells callers that the end is not
        // known, and they then leave the code as it is.
        if (depth > 200) return npos;
        while (i != npos && directive(i)) i = next(i);
        if (i == npos) return npos;
        const std::string_view w = t(i);
        if (w == "{") return s_.match(i);
        // A label belongs to the statement after it, so the end is that statement's.
        if ((w == "case" || w == "default") || (ident(i) && t(next(i)) == ":" && !statement_keyword(w))) {
            size_t c = i;
            while (c < s_.size() && t(c) != ":") ++c;
            return statement_end(next(c), depth + 1);
        }
        if (w == "for" || w == "while" || w == "switch") {
            const size_t open = next(i);
            if (t(open) != "(" || s_.match(open) == npos) return npos;
            return statement_end(next(s_.match(open)), depth + 1);
        }
        if (w == "if") {
            size_t at = i;
            // Each "else if" is one more turn of this loop and not one more level of depth, so a
            // long chain does not reach the limit above.
            for (;;) {  // else-if chains in a loop
                const size_t open = next(at);
                if (t(open) != "(" || s_.match(open) == npos) return npos;
                // An if inside the body takes its own else first, which ties an else to the
                // nearest if, as the language does.
                const size_t body = statement_end(next(s_.match(open)), depth + 1);
                if (body == npos) return npos;
                const size_t e = next(body);
                if (t(e) != "else") return body;
                if (t(next(e)) == "if") {
                    at = next(e);
                    continue;
                }
                return statement_end(next(e), depth + 1);
            }
        }
        if (w == "do") {
            const size_t body = statement_end(next(i), depth + 1);
            if (body == npos) return npos;
            // After the body comes "while (...)", and end_of() goes over its parentheses to the
            // ';'.
            return end_of(next(body));
        }
        return end_of(i);
    }
    // Where each identifier stands, so that a use is found without
    // reading the rest of a block for every loop.
    std::map<std::string_view, std::vector<size_t>> places_;
    // Answers whether name occurs in [from, to). The index is built at the first call; positions
    // are added in token order, so each list is sorted, as lower_bound requires.
    bool used_in(std::string_view name, size_t from, size_t to) {
        if (places_.empty())
            for (size_t j = 0; j < s_.size(); ++j)
                if (ident(j)) places_[t(j)].push_back(j);
        const auto it = places_.find(name);
        if (it == places_.end()) return false;
        for (auto at = std::lower_bound(it->second.begin(), it->second.end(), from);
             at != it->second.end() && *at < to; ++at) {
            // A field or a qualified name spelled the same is not the variable. For token 0 the
            // subtraction wraps round, and t() answers with empty text.
            const std::string_view before = t(*at - 1);
            if (before != "." && before != "->" && before != "::") return true;
        }
        return false;
    }
    // Whether name is declared in block before token at (at the block's own
    // level), or is a parameter of the function whose body block is.
    bool declared_before(std::string_view name, size_t block, size_t at) {
        used_in(name, 0, 0);  // the index of names, made once
        const auto it = places_.find(name);
        if (it == places_.end()) return false;
        const size_t close = prev(block);
        // A block at file level with a ')' before it is a function's body, and the search then
        // begins at the parameter list.
        const bool body = s_.enclosing(block) == npos && close != npos && t(close) == ")" && s_.match(close) != npos;
        const size_t from = body ? s_.match(close) : block;
        for (auto p = std::lower_bound(it->second.begin(), it->second.end(), from);
             p != it->second.end() && *p < at; ++p) {
            if (body && *p < block) return true;  // a parameter's name
            // Names in inner blocks or in parentheses, such as an earlier loop's header, do not
            // declare anything for the block itself.
            if (s_.enclosing(*p) != block || s_.nested(*p)) continue;
            const size_t st = s_.statement_start(*p);
            const size_t e = end_of(st);
            if (e == npos) continue;
            if (const auto d = declaration(st, e))
                if (std::find(d->names.begin(), d->names.end(), *p) != d->names.end()) return true;
            // An initialised one too: int i = 0; (declaration() takes those).
        }
        return false;
    }
    // Older C++ let a variable declared in a for header live on to the end of the block. Where
    // such a name is used after the loop, the declaration is moved out: "for (int i = 0; ...)"
    // becomes "int i; for (i = 0; ...)". Loops whose names are not used later keep their own
    // declaration.
    void for_scope() {
        std::set<std::pair<size_t, std::string>> hoisted;  // (block, name)
        for (size_t i = 0; i + 1 < s_.size(); ++i) {
            if (t(i) != "for" || t(next(i)) != "(" || s_.scope(i) != BraceKind::code) continue;
            const size_t open = next(i), close = s_.match(open);
            if (close == npos) continue;
            // Finds the header's first ';' at its own level, so one inside brackets in the
            // initialiser does not count. A header without one is skipped.
            size_t semi = open + 1;
            while (semi < close && t(semi) != ";") {
                if ((t(semi) == "(" || t(semi) == "[" || t(semi) == "{") && s_.match(semi) != npos) semi = s_.match(semi);
                ++semi;
            }
            if (semi >= close) continue;
            const auto d = declaration(open + 1, semi);
            if (!d) continue;
            const size_t body_end = statement_end(next(close));
            const size_t block = s_.enclosing(i);
            if (body_end == npos || block == npos) continue;
            const size_t block_end = s_.match(block);
            bool used = false;
            // Searches from after the loop to the end of the enclosing block. A later "for (int i"
            // counts as a use as well; the moved declaration does no harm there, since that loop's
            // own i hides it.
            for (size_t n : d->names) used = used || used_in(t(n), body_end + 1, block_end);
            if (!used) continue;
            // A name the block (or the function's parameters) declared before
            // the loop is that one's: a program for both scope rules.
            bool before = false;
            for (size_t n : d->names) before = before || declared_before(t(n), block, i);
            if (before) continue;
            bool again = false;
            // A second loop in the same block may need the same variable. It then gets assignments
            // but no second declaration, which would be a redefinition.
            for (size_t n : d->names) again = again || hoisted.count({block, std::string(t(n))});
            if (!again) {
                // When the for does not open its statement, as in "if (x) for (int i = 0; ...)", a
                // declaration put right before it would become the if's whole body, so it goes to
                // the start of the block.
                const size_t start = s_.statement_start(i);
                const size_t at = start == i ? i : next(block);
                insert_before(at == npos ? i : at, bare(*d));
                for (size_t n : d->names) hoisted.insert({block, std::string(t(n))});
            }
            to_assignments(*d);
        }
    }
    // C++ forbids a jump into a scope past an initialised declaration. In "case 1: int n = 5; ...
    // case 2:" the declaration becomes "int n; n = 5;": the bare one may be jumped over, and the
    // assignment still runs where the initialiser did.
    void jumped_initialisations() {
        for (size_t b = 0; b < s_.size(); ++b) {
            if (t(b) != "{" || s_.kind(b) != BraceKind::code) continue;
            const size_t close = s_.match(b);
            const size_t head = prev(b);
            const bool switch_body = head != npos && t(head) == ")" && s_.match(head) != npos &&
                                     t(prev(s_.match(head))) == "switch";
            // The block's statements at its own level, and where its labels are.
            std::vector<size_t> starts;
            size_t last_label = npos;
            int gotos = -1;  // whether the function has a goto: asked once
            auto has_goto = [&]() {
                // Asked when the first possible goto label turns up, so blocks without one do not
                // cost a search through the function.
                if (gotos < 0) gotos = function_has_goto(b) ? 1 : 0;
                return gotos == 1;
            };
            for (size_t j = next(b); j != npos && j < close;) {
                const std::string_view w = t(j);
                // case and default count only directly in a switch body. A named label counts only
                // if the function has a goto, as nothing can jump to it otherwise.
                const bool label = (switch_body && (w == "case" || w == "default")) ||
                                   (ident(j) && t(next(j)) == ":" && !statement_keyword(w) && has_goto());
                if (label) {
                    last_label = j;
                    size_t c = j;
                    while (c < close && t(c) != ":") ++c;
                    // Carries on after the ':' so that a declaration directly behind the label is
                    // seen as a statement of its own.
                    j = next(c);
                    continue;
                }
                starts.push_back(j);
                const size_t e = statement_end(j);
                // The statements found before this one are still handled; where the rest begin
                // cannot be told.
                if (e == npos) break;
                j = next(e);
            }
            if (last_label == npos) continue;
            for (size_t st : starts) {
                // starts is in text order, and no label of this block comes after such a
                // declaration, so the remaining ones need no split.
                if (st > last_label) break;
                const size_t e = end_of(st);
                if (e == npos || e > close) continue;
                const auto d = declaration(st, e);
                // A declaration without an initialiser may be jumped over as it stands.
                if (!d || !d->initialised) continue;
                insert_before(st, bare(*d));
                to_assignments(*d);
            }
        }
    }
    std::map<size_t, bool> gotos_;  // by a function's outermost brace
    bool function_has_goto(size_t brace) {
        // Climbs through code braces only, so for a method it stops at the method's own body and
        // does not take in the class around it.
        size_t outer = brace;
        while (s_.enclosing(outer) != npos && s_.kind(s_.enclosing(outer)) == BraceKind::code) outer = s_.enclosing(outer);
        if (auto it = gotos_.find(outer); it != gotos_.end()) return it->second;
        const size_t close = s_.match(outer);
        bool any = false;
        for (size_t j = outer; j < close && !any; ++j) any = t(j) == "goto";
        // Cached under the outermost brace, so the blocks of one function share a single search.
        return gotos_[outer] = any;
    }
};

}  // namespace

// Queues edits and appends warnings but does not change the text; applying the edits is left to
// the caller. A fresh Passes for each call keeps its caches tied to this input.
void transform(const DialectInput& in, TuState& tu, Edits& edits, std::vector<std::string>& warnings) {
    Passes(in, tu, edits, warnings).all();
}

}  // namespace qcc

namespace qcc {

// Runs the whole chain on a text in memory and returns the changed text. tu comes from the caller,
// so typedefs, fields and tags learned from one text are known for the next one handled with the
// same tu.
std::string dialect_text(const std::string& text, Lang lang, bool word_align, TuState& tu,
                         std::vector<std::string>& warnings) {
    const std::vector<Token> toks = tokenize(text);
    // structure is built on text and toks, and the passes read token text through it, so these
    // locals have to live until the edits are applied.
    const Structure structure(text, toks);
    Edits edits;
    // "file" is the name that appears in the warnings, as there is no real path for a text in
    // memory.
    transform({text, toks, structure, lang, word_align, "file"}, tu, edits, warnings);
    // The offsets in edits refer to this same unchanged text, so they are applied together, once,
    // at the end.
    return edits.apply(text);
}

}  // namespace qcc
